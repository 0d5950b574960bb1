#!/usr/bin/env python3
"""Writes the goods pages of the sandbox shop: one "/goods/detail" reply and 3-5 photos per sample
goods, and the consultations ("/counse/index", "/counse/add").

    python3 tools/sandbox-shop/make-goods-details.py [--data DIR] [--no-pictures]

The goods come from make-sample-goods.py (same ids, names, prices, stock and variant counts as the
goods lists). The replies go under DIR/api/goods/detail/ ("id-1001.json" ... answer the request
"/goods/detail?id=1001"; "detail.json" answers an unknown id with a refusal) and DIR/api/counse/;
the photos under DIR/images/goods/detail/, as the thumbnails the goods page asks for: the photo
"goods/detail/g12_1.jpg" is shown from "thumb/g12_1thumb640_640.jpg" (header and browser) and
"thumb/g12_1thumb378_378.jpg" (variant sheet, share). No original is written: nothing asks for it.

Everything is made here: invented goods without brands, photos drawn with ImageMagick's `convert`
in the colour and shape of the goods' list picture. Running it again gives the same files; the
files of these requests that it no longer makes are removed, other files are left alone.

The goods cases (variants, sold out, off sale, ...) are listed in README.md; the sandbox test
checks that every goods listed there shows what the list claims.
"""

import argparse
import base64
import colorsys
import json
import math
import os
import shutil
import subprocess
import sys

import samplegoods

HERE = os.path.dirname(os.path.abspath(__file__))
PHOTO_FOLDER = "goods/detail"


sample = samplegoods.load()

# Attributes (the dimensions a value belongs to): name -> attr_id. Choosable ones and plain ones.
ATTRIBUTES = {
    "产地": "1", "保质期": "2", "净含量": "3", "适用年龄": "4", "储存方法": "5", "适用肤质": "6",
    "适用人群": "7", "材质": "8", "包装方式": "9",
    "规格": "21", "颜色": "22", "尺码": "23", "包装": "24", "香型": "25", "口味": "26", "等级": "27",
    "尺寸": "28",
}

# Hues of the colour values, so that their photos show the colour.
HUES = {"原色": 0.08, "草莓": 0.97, "蜜桃": 0.05, "玫瑰": 0.92, "薰衣草": 0.75, "黑色": 0.0, "红色": 0.0,
        "银色": 0.58, "樱桃红": 0.98, "海军蓝": 0.63}
GREYS = {"黑色", "银色"}

# The goods with several variants (skunum 2-4 in the lists). For each:
#   "attrs": [(attribute, [(value, tag drawn on its photos, photos of its own or None), ...]), ...]
#            photos of its own: a count (0 means relative_photo "1" but no photo), None: no own photo
#   "skus":  [(value index per attribute, price factor of the list price, stock or None)], in
#            skulist order; factor 1 is the default SKU (the list price), 0.8 the "from" price of the
#            list; stock None: a stock of its own, 0: sold out
#   "general": photos of no value; "interleave": the values of the two attributes alternate in
#   "attrlist"; "reversed": SKUs (indexes into "skus") naming their values as (row 2, row 1)
VARIANTS = {
    2: {"attrs": [("规格", [("400g", "400G", None), ("900g", "900G", None), ("900g×2罐", "2X900G", None),
                           ("900g×3罐", "3X900G", None)])],
        "skus": [((0,), 0.8, None), ((1,), 1, None), ((2,), 1.95, None), ((3,), 2.85, None)], "general": 4},
    7: {"attrs": [("尺码", [("M码", "M", None), ("L码", "L", None)]),
                  ("包装", [("单包", "1 PACK", None), ("两包", "2 PACKS", None)])],
        "skus": [((0, 0), 0.8, None), ((1, 0), 1, None), ((1, 1), 1.9, 0)], "general": 3, "reversed": {2}},
    12: {"attrs": [("规格", [("50ml", "50ML", None), ("100ml", "100ML", None)])],
         "skus": [((1,), 1, None), ((0,), 0.8, None)], "general": 3},
    17: {"attrs": [("规格", [("150ml", "150ML", None), ("300ml", "300ML", None)]),
                   ("包装", [("单瓶", "1 BOTTLE", None), ("两瓶装", "2 BOTTLES", None), ("三瓶装", "3 BOTTLES", None)])],
         "skus": [((0, 0), 0.8, None), ((1, 0), 1, None), ((1, 1), 1.87, None), ((1, 2), 2.7, None)],
         "general": 4, "interleave": True, "reversed": {2}},
    22: {"attrs": [("颜色", [("原色", "NATURAL", 1), ("草莓", "STRAWBERRY", 2), ("蜜桃", "PEACH", 1)])],
         "skus": [((0,), 0.8, None), ((1,), 1, None), ((2,), 1, 0)], "general": 1},
    27: {"attrs": [("香型", [("玫瑰", "ROSE", 2), ("薰衣草", "LAVENDER", 2)])],
         "skus": [((0,), 1, None), ((1,), 0.8, None)], "general": 0},
    32: {"attrs": [("等级", [("UMF5+", "UMF5+", None), ("UMF10+", "UMF10+", None), ("UMF15+", "UMF15+", None)]),
                   ("规格", [("250g", "250G", None), ("500g", "500G", None)])],
         "skus": [((0, 0), 0.8, None), ((1, 0), 1, None), ((1, 1), 1.86, None), ((2, 0), 1.49, None)],
         "general": 5, "reversed": {3}, "plain_between": True},
    37: {"attrs": [("口味", [("草莓味", "STRAWBERRY", None), ("橙子味", "ORANGE", None), ("葡萄味", "GRAPE", None)])],
         "skus": [((0,), 1, None), ((1,), 0.8, None), ((2,), 1, None)], "general": 3},
    42: {"attrs": [("规格", [("90粒", "90 PCS", None), ("150粒", "150 PCS", None)])],
         "skus": [((0,), 0.8, None), ((1,), 1, None)], "general": 3},
    47: {"attrs": [("口味", [("原味", "PLAIN", None), ("微辣味", "SPICY", None)]),
                   ("规格", [("100g", "100G", None), ("100g×3", "3X100G", None)])],
         "skus": [((0, 0), 0.8, 0), ((1, 0), 1, 0), ((0, 1), 2.2, 0), ((1, 1), 2.8, 0)], "general": 3},
    52: {"attrs": [("规格", [("250g", "250G", None), ("500g", "500G", None), ("1kg", "1KG", None)])],
         "skus": [((0,), 0.8, None), ((1,), 1, None), ((2,), 1.86, None)], "general": 4},
    57: {"attrs": [("尺寸", [("30cm", "30CM", None), ("32cm", "32CM", None)])],
         "skus": [((0,), 0.8, None), ((1,), 1, None)], "general": 3},
    62: {"attrs": [("颜色", [("黑色", "BLACK", 2), ("红色", "RED", 2), ("银色", "SILVER", 0)]),
                   ("包装", [("1把", "1 PIECE", None), ("2把", "2 PIECES", None)])],
         "skus": [((0, 0), 1, None), ((1, 0), 0.8, None), ((2, 0), 1, None), ((0, 1), 1.86, None)],
         "general": 0, "interleave": True},
    67: {"attrs": [("颜色", [("樱桃红", "CHERRY", 2), ("海军蓝", "NAVY", 2)]),
                   ("尺寸", [("20cm", "20CM", None), ("24cm", "24CM", None)])],
         "skus": [((0, 1), 1, None), ((1, 1), 1, None), ((0, 0), 0.8, None)], "general": 1, "reversed": {1}},
}

OFF_SALE = {10, 61}       # isonsale "0"; 61 is sold out as well, and sold out wins
ALONE = {55, 36}          # isalone "1": bought at once only
NO_DESCRIPTION = {66}     # "des" {"des": ""}, no warehouse, no plain parameter
NULL_CONTENT = {65}       # "des" and "content" null
LONG_WAREHOUSE = {49}     # a warehouse name wider than the row's tag area

WAREHOUSES = {"1": "宁波保税仓", "2": "杭州保税仓", "3": "郑州保税仓", "4": "香港仓"}

# Plain parameters by category: (attribute, value); the place of origin comes first for every goods.
PLAIN = {
    1: [("保质期", "24个月"), ("适用年龄", "0岁以上"), ("储存方法", "阴凉干燥处"), ("包装方式", "罐装")],
    2: [("保质期", "36个月"), ("适用肤质", "所有肤质"), ("包装方式", "瓶装")],
    3: [("保质期", "24个月"), ("适用人群", "成人"), ("储存方法", "密封避光")],
    4: [("保质期", "12个月"), ("储存方法", "常温避光"), ("包装方式", "袋装")],
    5: [("材质", "不锈钢"), ("包装方式", "盒装")],
}

BLURBS = {
    1: "配方温和，专为宝宝的成长阶段设计，每一批都经过严格检验。",
    2: "质地轻薄，易于吸收，日常护理的好帮手。",
    3: "每日补充，营养均衡，适合忙碌的都市生活。",
    4: "原装进口，口感地道，居家办公都适合。",
    5: "做工扎实，经久耐用，让厨房和家居更省心。",
}

def material(name):
    for word, made_of in (("陶瓷", "陶瓷"), ("玻璃", "耐热玻璃"), ("硅胶", "食品级硅胶"), ("铸铁", "铸铁搪瓷"),
                          ("洗涤剂", "植物提取"), ("保鲜袋", "聚乙烯"), ("咖啡壶", "铝合金")):
        if word in name:
            return made_of
    return "不锈钢"


def price_text(value):
    """Decimal text as the lists write prices: at most two decimals, no trailing zeros."""
    text = f"{value:.2f}".rstrip("0").rstrip(".")
    return text


def sku_price(list_price, factor):
    value = float(list_price)
    if factor == 1:
        return list_price
    if factor == 0.8:
        return price_text(sample.number(value * 0.8))      # the lists' "from" price, premoney
    return price_text(round(value * factor, 1))


def market_price(price, discount):
    return str(math.ceil(float(price) * 1.35)) if discount else price


def photo_path(n, k):
    return f"{PHOTO_FOLDER}/g{n}_{k}.jpg"


def make_detail(entry):
    """The "/goods/detail" reply of one goods and the photos to draw: [(path, tag, hue or None, k)]."""
    n = entry["n"]
    item = entry["item"]
    gid = item["id"]
    discount = item["isdiscount"]
    variants = VARIANTS.get(n)
    if (variants is None) != (item["skunum"] == 1):
        sys.exit(f"goods {gid}: {item['skunum']} SKUs in the lists, but variants {'missing' if variants is None else 'given'}")

    # Choosable values, with their attr_val_id: <goods id><attribute><value>, unique over the sandbox.
    attr_rows = []       # per attribute: list of attrlist entries
    value_ids = []       # per attribute: list of attr_val_id
    record = [0]

    def attr_entry(attribute, value, val_id, choosable, own_photos=None):
        record[0] += 1
        return {
            "id": str(n * 100 + record[0]),
            "attr_id": ATTRIBUTES[attribute],
            "attr_name": attribute,
            "attr_val_id": val_id,
            "attr_val_name": value,
            "is_mul_sel": "1" if choosable else "0",
            "product_id": gid,
            "relative_photo": "1" if own_photos is not None else "0",
        }

    photos = []          # [(pic entry, tag, hue)]
    if variants:
        for a, (attribute, values) in enumerate(variants["attrs"], start=1):
            rows, ids = [], []
            for v, (value, tag, own) in enumerate(values, start=1):
                val_id = f"{gid}{a}{v}"
                rows.append(attr_entry(attribute, value, val_id, True, own))
                ids.append(val_id)
            attr_rows.append(rows)
            value_ids.append(ids)

    # Plain parameters.
    if n in NO_DESCRIPTION or n in NULL_CONTENT:
        plain_values = []
    else:
        plain_values = [("产地", sample.PLACES[entry["place"]])] + PLAIN[entry["cid"]]
        if entry["cid"] == 5:
            plain_values[1] = ("材质", material(entry["item"]["name"]))
        plain_values = plain_values[:2 + n % 3] if n != 1 else plain_values[:5]
        if n == 1 and len(plain_values) < 5:
            sys.exit("goods 1001 needs five plain parameters")
    plain = [attr_entry(name, value, f"{gid}9{i}", False) for i, (name, value) in enumerate(plain_values, start=1)]

    # attrlist order.
    if variants and variants.get("interleave"):
        first, second = attr_rows
        choosable = [x for pair in zip(first, second) for x in pair]
        longer = first if len(first) > len(second) else second
        choosable += longer[min(len(first), len(second)):]
        attrlist = choosable + plain
    elif variants and variants.get("plain_between"):
        attrlist = attr_rows[0] + plain + attr_rows[1]
    else:
        attrlist = [x for rows in attr_rows for x in rows] + plain

    # Photos: first those of the values, then those of no value.
    k = 0
    if variants:
        for a, (attribute, values) in enumerate(variants["attrs"]):
            for v, (value, tag, own) in enumerate(values):
                for _ in range(own or 0):
                    k += 1
                    hue = HUES.get(value) if attribute == "颜色" or value in HUES else None
                    grey = value in GREYS
                    photos.append(({"id": f"{gid}{k:02d}", "pic": photo_path(n, k),
                                    "product_attr_id": value_ids[a][v]}, tag, hue, grey))
    general = variants["general"] if variants else 3 + n % 3
    for _ in range(general):
        k += 1
        photos.append(({"id": f"{gid}{k:02d}", "pic": photo_path(n, k), "product_attr_id": "0"},
                       sample.CATEGORIES[entry["cid"]][1], None, False))
    if not 3 <= len(photos) <= 5:
        sys.exit(f"goods {gid}: {len(photos)} photos, 3 to 5 wanted")

    # SKUs.
    sold_out = item["stocknum"] == 0
    skulist = []
    default = None
    specs = variants["skus"] if variants else [((), 1, None)]
    for s, (values, factor, stock) in enumerate(specs, start=1):
        price = sku_price(item["price"], factor)
        ids = [value_ids[a][v] for a, v in enumerate(values)]
        if variants and s - 1 in variants.get("reversed", set()):
            ids.reverse()
        if sold_out:
            stocknum = 0
        elif factor == 1 and default is None:
            stocknum = item["stocknum"]
        elif stock is not None:
            stocknum = stock
        else:
            stocknum = (n * 13 + s * 29) % 150 + 5
        sku = {
            "id": f"{gid}{s:02d}",
            "sku": f"ZX{gid}-{s}",
            "product_id": gid,
            "attr_id1": ids[0] if len(ids) > 0 else None,
            "attr_id2": ids[1] if len(ids) > 1 else None,
            "price": price,
            "marketprice": item["marketprice"] if factor == 1 else market_price(price, discount),
            "taxprice": f"{float(price) * 0.119:.2f}",
            "stocknum": stocknum,
            "isdiscount": discount,
        }
        skulist.append(sku)
        if factor == 1 and default is None:
            default = sku
    if len(skulist) != item["skunum"]:
        sys.exit(f"goods {gid}: {len(skulist)} SKUs, the lists say {item['skunum']}")
    if variants and min(float(s["price"]) for s in skulist) != float(item["premoney"]):
        sys.exit(f"goods {gid}: the cheapest SKU is not the lists' premoney {item['premoney']}")

    # Warehouses.
    place = sample.PLACES[entry["place"]]
    if n in NO_DESCRIPTION:
        repertory = []
    else:
        chosen = [str(1 + n % 3)] + ([str(4)] if n % 2 == 0 else [])
        repertory = [{"id": w, "name": WAREHOUSES[w]} for w in chosen]
        direct = f"{place}直邮仓"
        if n in LONG_WAREHOUSE:
            direct = f"{place}海外直邮仓（经香港中转，预计七至十五个工作日送达）"
        if n % 4 == 1 or n in LONG_WAREHOUSE:
            repertory.append({"id": str(10 + entry["place"]), "name": direct})

    name = item["name"]
    blurb = BLURBS[entry["cid"]]
    des = "" if n in NO_DESCRIPTION else f"{place}原装进口 {blurb}"
    msg = {
        "id": gid,
        "name": name,
        "des": None if n in NULL_CONTENT else {"des": des},
        "content": None if n in NULL_CONTENT else {"content": ""},   # filled once the photos are drawn
        "invoicekey": f"sandbox-{gid}",
        "isonsale": "0" if n in OFF_SALE else "1",
        "isalone": "1" if n in ALONE else "0",
        "defaultsku": default,
        "defautsku_id": default["id"],
        "attrlist": attrlist,
        "piclist": [p[0] for p in photos],
        "skulist": skulist,
        "repertory": repertory,
    }
    return {"status": "ok", "msg": msg}, photos


def content_html(entry, picture_uri):
    item = entry["item"]
    place = sample.PLACES[entry["place"]]
    return (
        f"<p><b>{item['name']}</b></p>"
        f"<p>{place}原装进口，{BLURBS[entry['cid']]}</p>"
        f"<p><img src=\"{picture_uri}\" alt=\"G{entry['n']}\"></p>"
        "<p>本商品由海外直采，经保税仓或直邮发货，入境时依法缴纳跨境电商综合税。</p>"
        "<p>温馨提示：图片仅供参考，请以收到的实物为准。</p>"
    )


def colours(n, hue):
    """Background, fill, stroke and text colours of goods n; a value's hue replaces the goods' own."""
    def hls(light):
        h = (n * 0.137) % 1.0 if hue is None else hue
        red, green, blue = colorsys.hls_to_rgb(h, light, 0.55)
        return f"rgb({round(red * 255)},{round(green * 255)},{round(blue * 255)})"
    return hls(0.88), hls(0.62), hls(0.45), hls(0.30)


def draw_photo(images, entry, pic, tag, hue, grey, k):
    """The two thumbnails of one photo: the goods' shape turned and zoomed a little per photo."""
    n = entry["n"]
    kind = sample.CATEGORIES[entry["cid"]][2]
    background, fill, stroke, text = colours(n, hue)
    if grey:
        fill, stroke = ("rgb(70,70,74)", "rgb(30,30,34)") if tag == "BLACK" else ("rgb(196,200,206)", "rgb(120,124,130)")
    angle = [0, -14, 12, -24, 20][(k - 1) % 5]
    scale = [1.0, 0.9, 1.12, 0.82, 1.0][(k - 1) % 5]
    folder = os.path.join(images, os.path.dirname(pic), "thumb")
    os.makedirs(folder, exist_ok=True)
    stem = os.path.splitext(os.path.basename(pic))[0]
    command = ["convert", "-size", "800x800", f"xc:{background}",
               "-fill", fill, "-stroke", stroke, "-strokewidth", "6"]
    for primitive in sample.shape(kind):
        command += ["-draw", primitive]
    command += [
        "-background", background, "-virtual-pixel", "background",
        "-distort", "SRT", f"400,380 {scale} {angle}",
        "-stroke", "none", "-font", "DejaVu-Sans-Bold", "-fill", text,
        "-gravity", "south", "-pointsize", "96", "-annotate", "+0+110", f"G{n}-{k}",
        "-pointsize", "44", "-annotate", "+0+50", tag,
        "-strip", "-quality", "70",
        "(", "+clone", "-resize", "640x640", "-write", os.path.join(folder, f"{stem}thumb640_640.jpg"), "+delete", ")",
        "-resize", "378x378", os.path.join(folder, f"{stem}thumb378_378.jpg"),
    ]
    subprocess.run(command, check=True)


def data_uri(images, pic):
    """A small copy of a photo as a data address: the description is shown without a base address,
    and the sandbox's port is not known when the data is written."""
    stem = os.path.splitext(os.path.basename(pic))[0]
    thumb = os.path.join(images, os.path.dirname(pic), "thumb", f"{stem}thumb378_378.jpg")
    jpeg = subprocess.run(["convert", thumb, "-resize", "240x240", "-strip", "-quality", "60", "jpg:-"],
                          check=True, capture_output=True).stdout
    return "data:image/jpeg;base64," + base64.b64encode(jpeg).decode("ascii")


def consultation(cid, created, content, reply=None, answered_after=5400):
    entry = {"id": str(cid), "userid": str(20000 + cid * 7 % 991), "content": content,
             "created": str(created), "modify": str(created + (answered_after if reply is not None else 0))}
    if reply is not None:
        entry["reply"] = reply
    return entry


def consultations():
    """{variant file name: the consultations of one goods, all on one page, or pages for "page-N"}."""
    start = 1767225600   # 2026-01-01 00:00 UTC
    q = []
    milk = [
        ("请问这款奶粉是几段的？适合多大的宝宝？", "您好，这款是1段奶粉，适合0到6个月的宝宝。"),
        ("保质期到什么时候？", "您好，目前发货批次的保质期在2027年之后，请放心购买。"),
        ("是从保税仓发货吗？几天能到？", "您好，宁波保税仓发货，一般三到五天送达。"),
        ("可以开发票吗？", "您好，跨境商品暂不支持开具发票，敬请谅解。"),
        ("罐子有防伪码吗？", "您好，每罐底部都有防伪码，可在官网查询。"),
        ("900g的和两罐装的是同一批次吗？", "您好，同一订单的商品一般为同一批次。"),
        ("冲泡水温多少合适？", "您好，建议用约45度的温开水冲泡。"),
        ("包装是中文的吗？", "您好，原装外文包装，附中文标签。"),
        ("下单后可以改地址吗？", "您好，发货前可以联系客服修改地址。"),
        ("有没有赠品？", "您好，目前没有赠品活动，请关注店铺的促销信息。"),
        ("奶粉罐有没有压痕的情况？", "您好，我们会加厚包装，运输中如有损坏可以申请售后。"),
        ("需要实名认证吗？", "您好，跨境商品清关需要收货人的实名信息。"),
        ("这款和2段的配方有什么区别？", None),
    ]
    for i, (content, reply) in enumerate(milk):
        q.append(consultation(100 + i, start + 86400 * (30 - i) + 3600 * i, content, reply))
    lists = {
        # Goods 1001: three consultations, the last one not answered yet.
        "product_id-1001": [
            consultation(11, start + 86400 * 20, "请问成人可以喝吗？", "您好，这款全脂高钙奶粉适合全家饮用。"),
            consultation(12, start + 86400 * 12, "一罐能喝多久？", "您好，按每天两杯计算大约可以喝三周。"),
            consultation(13, start + 86400 * 3, "有没有脱脂的？"),
        ],
        # Goods 1012: one long question with a long answer.
        "product_id-1012": [
            consultation(21, start + 86400 * 8,
                         "宝宝八个月，最近屁屁有点红，请问这款护臀膏可以每次换尿布的时候都用吗？需要先用清水洗干净再涂吗？"
                         "另外天气热的时候会不会太油腻，会不会闷着宝宝的皮肤？",
                         "您好，可以在每次更换尿布时使用。建议先用温水清洁并轻轻拍干，再薄薄涂一层；质地比较清爽，"
                         "不会闷着皮肤。如果红疹持续不退，请及时就医。", 7200),
        ],
        # Goods 1002: 13 consultations in pages of 10; its second page is "page-2" (see the README).
        "product_id-1002": q[:10],
    }
    return lists, q


def write_json(path, reply):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        json.dump(reply, out, ensure_ascii=False, indent=1)
        out.write("\n")


def clear_json(folder):
    if os.path.isdir(folder):
        for name in os.listdir(folder):
            if name.endswith(".json"):
                os.remove(os.path.join(folder, name))


def consult_page(items, page, pages, records, paging=10):
    return {"status": "ok", "msg": {"records": str(records), "pages": str(pages), "page": str(page),
                                    "paging": str(paging), "list": items}}


def write_consultations(api):
    folder = os.path.join(api, "counse", "index")
    clear_json(folder)
    lists, milk = consultations()
    # Any goods without consultations of its own: an empty first page.
    write_json(folder + ".json", consult_page([], 1, 1, 0))
    for name, items in lists.items():
        if name == "product_id-1002":
            write_json(os.path.join(folder, name + ".json"), consult_page(items, 1, 2, len(milk)))
        else:
            write_json(os.path.join(folder, name + ".json"), consult_page(items, 1, 1, len(items)))
    # "page" comes before "product_id": page 1 has no file, so each goods gets its own first page;
    # the only list with a second page is that of goods 1002.
    write_json(os.path.join(folder, "page-2.json"), consult_page(milk[10:], 2, 2, len(milk)))

    add = os.path.join(api, "counse", "add")
    clear_json(add)
    write_json(add + ".json", {"status": "ok", "msg": "提交成功"})
    write_json(os.path.join(add, "product_id-1010.json"), {"status": "fail", "msg": "该商品已下架，暂不接受咨询"})
    print(f"/counse/index: {len(lists)} goods with consultations; /counse/add: accepted, refused for 1010")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--data", default=os.path.join(HERE, "data"), help="the data folder")
    parser.add_argument("--no-pictures", action="store_true",
                        help="write the replies only (the descriptions then reuse the pictures already drawn)")
    args = parser.parse_args()

    api = os.path.join(args.data, "api")
    images = os.path.join(args.data, "images")
    if shutil.which("convert") is None:
        sys.exit("ImageMagick's convert is needed for the photos and the descriptions")
    goods = sample.make_goods()
    details = [(entry,) + make_detail(entry) for entry in goods]

    if not args.no_pictures:
        shutil.rmtree(os.path.join(images, PHOTO_FOLDER), ignore_errors=True)
        for entry, _, photos in details:
            for k, (pic, tag, hue, grey) in enumerate(photos, start=1):
                draw_photo(images, entry, pic["pic"], tag, hue, grey, k)

    folder = os.path.join(api, "goods", "detail")
    clear_json(folder)
    write_json(folder + ".json", {"status": "fail", "msg": "商品不存在或已下架"})
    photo_count = 0
    for entry, reply, photos in details:
        msg = reply["msg"]
        if msg["content"] is not None and entry["n"] not in NO_DESCRIPTION:
            msg["content"]["content"] = content_html(entry, data_uri(images, msg["piclist"][0]["pic"]))
        write_json(os.path.join(folder, f"id-{msg['id']}.json"), reply)
        photo_count += len(photos)
    print(f"/goods/detail: {len(details)} goods, {photo_count} photos under images/{PHOTO_FOLDER}/")
    write_consultations(api)


if __name__ == "__main__":
    main()
