#!/usr/bin/env python3
"""Writes the sample goods of the sandbox shop: the goods list replies and one picture per goods.

    python3 tools/sandbox-shop/make-sample-goods.py [--data DIR] [--no-pictures]

The replies go under DIR/api/goods/ (the five goods list requests and their query variants) and
DIR/api/mobile/recommend (the pages of the home's recommended goods), the pictures under
DIR/images/goods/2026/ (original 800x800, thumbnails 640 and 378 under thumb/).
Everything is made here: invented goods without brands and pictures drawn with ImageMagick's
`convert`. Running it again gives the same files; files it made before and no longer makes are
removed, files of other requests are left alone.

How the server picks a file (see README.md): one query parameter at a time, in alphabetical order
of the keys, the first "key-value.json" that exists wins. So the "page-N" files carry the paging of
the default lists, and every other variant ("cid-1", "brandid-2", "keyword-milk", "placeids-3")
holds a list of one page: a later page of such a list would be answered by the key that comes
first, which is not always its own.
"""

import argparse
import colorsys
import json
import math
import os
import shutil
import subprocess
import sys

PAGE_SIZE = 20
PIC_FOLDER = "goods/2026"

# Categories: id -> (Chinese name, Latin word drawn on the picture, shape drawn on the picture).
CATEGORIES = {
    1: ("母婴", "BABY", "can"),
    2: ("美妆个护", "CARE", "bottle"),
    3: ("营养保健", "VITA", "capsule"),
    4: ("食品饮料", "FOOD", "bag"),
    5: ("厨房家居", "HOME", "pan"),
}

# Places of origin: id -> name, as the goods names begin.
PLACES = {
    1: "澳洲", 2: "新西兰", 3: "日本", 4: "韩国", 5: "德国", 6: "美国",
    7: "法国", 8: "荷兰", 9: "泰国", 10: "马来西亚", 11: "意大利", 12: "西班牙",
}

# (category, place, name after "<place>进口 ", price as the shop writes it). Goods N is the N-th row.
GOODS = [
    (1, 1, "全脂高钙奶粉 1kg", "89"),
    (1, 2, "婴儿配方奶粉 1段 900g", "239"),
    (1, 2, "婴儿配方奶粉 2段 900g", "229.5"),
    (1, 8, "幼儿成长奶粉 3段 800g", "168"),
    (1, 5, "有机米粉 婴儿辅食 200g", "45.8"),
    (1, 3, "婴儿纸尿裤 M码 64片", "99.95"),
    (1, 3, "婴儿拉拉裤 L码 44片", "109"),
    (1, 4, "婴儿洗发沐浴二合一 300ml", "59.9"),
    (1, 1, "成人配方羊奶粉 800g", "199"),
    (1, 5, "宝宝有机果泥 90g×6袋", "72.35"),
    (1, 6, "儿童益生菌滴剂 10ml", "148"),
    (1, 7, "婴儿护臀膏 100ml", "36.5"),
    (1, 3, "宽口径玻璃奶瓶 240ml", "118"),
    (1, 2, "孕妇营养奶粉 900g", "259"),
    (2, 4, "保湿补水面膜 10片装", "69"),
    (2, 3, "温和氨基酸洁面乳 120g", "78.8"),
    (2, 7, "舒缓保湿喷雾 300ml", "128"),
    (2, 4, "气垫粉底 自然色 15g", "189"),
    (2, 3, "清爽防晒乳 SPF50+ 60ml", "139.9"),
    (2, 7, "玫瑰精华爽肤水 200ml", "219"),
    (2, 1, "绵羊油润肤霜 250g", "49.9"),
    (2, 6, "滋润润唇膏 4支装", "32"),
    (2, 3, "深层卸妆油 200ml", "155"),
    (2, 5, "护手霜 75ml×3支", "66.6"),
    (2, 4, "无硅油洗发水 500ml", "79"),
    (2, 6, "含氟美白牙膏 120g×2支", "39.95"),
    (2, 7, "柔润身体乳 400ml", "98"),
    (2, 3, "眼唇卸妆液 145ml", "88"),
    (3, 1, "女士复合维生素 60粒", "129"),
    (3, 6, "深海鱼油软胶囊 1000mg 200粒", "159"),
    (3, 1, "蜂胶软胶囊 365粒", "175.5"),
    (3, 2, "麦卢卡蜂蜜 250g", "268"),
    (3, 5, "维生素C泡腾片 20片", "12.35"),
    (3, 6, "钙镁锌片 120粒", "85"),
    (3, 1, "葡萄籽精华胶囊 300粒", "199.9"),
    (3, 3, "胶原蛋白粉 120g", "238"),
    (3, 6, "儿童维生素软糖 60粒", "69.9"),
    (3, 2, "蓝莓护眼片 60粒", "119"),
    (3, 1, "孕期叶酸片 90粒", "58"),
    (3, 5, "辅酶Q10胶囊 60粒", "149"),
    (3, 3, "果蔬酵素饮 720ml", "299"),
    (3, 6, "氨糖软骨素 150粒", "209"),
    (4, 4, "原味海苔脆片 40g×3", "19.9"),
    (4, 3, "抹茶夹心饼干 12枚", "28.5"),
    (4, 1, "即食燕麦片 750g", "35"),
    (4, 5, "85%黑巧克力 100g", "25.9"),
    (4, 9, "芒果干 100g", "15.8"),
    (4, 10, "三合一白咖啡 600g", "42"),
    (4, 11, "特级初榨橄榄油 500ml", "89.95"),
    (4, 4, "蜂蜜柚子茶 1kg", "39.9"),
    (4, 3, "豚骨味拉面 5包", "33"),
    (4, 6, "混合坚果 500g", "79.9"),
    (4, 2, "全脂纯牛奶 1L×12盒", "99"),
    (4, 7, "气泡矿泉水 750ml×6瓶", "58"),
    (4, 1, "干红葡萄酒 750ml", "128"),
    (4, 12, "鲜榨橙汁 1L×6瓶", "66"),
    (5, 5, "不锈钢炒锅 32cm", "399"),
    (5, 3, "陶瓷刀 16cm", "169"),
    (5, 5, "不粘煎锅 28cm", "259.5"),
    (5, 3, "真空保温杯 480ml", "149"),
    (5, 4, "玻璃保鲜盒 4件套", "89"),
    (5, 5, "多用厨房剪刀", "79.95"),
    (5, 3, "硅胶锅铲 2件套", "45"),
    (5, 11, "摩卡咖啡壶 6杯", "199"),
    (5, 3, "餐具洗涤剂 600ml", "18.8"),
    (5, 4, "密封保鲜袋 中号 50只", "22.35"),
    (5, 5, "珐琅铸铁锅 24cm", "899"),
    (5, 7, "耐热玻璃烤盘 2L", "119"),
]

BRANDS = 4                       # brand ids 1..4, goods N belongs to brand N % 4 + 1
SOLD_OUT = {5, 19, 33, 47, 61}   # one or two on every page of the catalogue


def number(value):
    """A JSON number with at most one decimal, whole values without one: 199.0 -> 199."""
    value = round(value, 1)
    return int(value) if value == int(value) else value


def make_goods():
    goods = []
    for n, (cid, place, name, price) in enumerate(GOODS, start=1):
        value = float(price)
        discount = n % 3 == 1
        skunum = 2 + n % 3 if n % 5 == 2 else 1
        item = {
            "id": str(1000 + n),
            "pic": f"{PIC_FOLDER}/g{n}.jpg",
            "name": f"{PLACES[place]}进口 {name}",
            "price": price,
            "isdiscount": 1 if discount else 0,
            # On discount the market price is a round figure about a third above the price.
            "marketprice": str(math.ceil(value * 1.35)) if discount else price,
            "skunum": skunum,
            # The "from" price of the cheapest variant; one variant: the price itself.
            "premoney": number(value * 0.8 if skunum >= 2 else value),
            "stocknum": 0 if n in SOLD_OUT else (n * 37) % 200 + 3,
        }
        goods.append({"n": n, "cid": cid, "place": place, "brand": n % BRANDS + 1, "item": item})
    return goods


def pages_of(entries):
    """The replies of one list, page by page; an empty list is one empty page."""
    items = [entry["item"] for entry in entries]
    count = max(1, math.ceil(len(items) / PAGE_SIZE))
    replies = []
    for page in range(1, count + 1):
        replies.append({
            "status": "ok",
            "msg": {
                "records": str(len(items)),
                "pages": str(count),
                "page": str(page),
                "paging": str(PAGE_SIZE),
                "list": items[(page - 1) * PAGE_SIZE:page * PAGE_SIZE],
            },
        })
    return replies


def one_page(entries, what):
    replies = pages_of(entries)
    if len(replies) != 1:
        sys.exit(f"{what}: {len(entries)} goods do not fit on one page; a variant must be one page")
    return replies[0]


def lists(goods):
    """{request path: (default entries, {variant file name: entries})}."""
    by_cid = {cid: [g for g in goods if g["cid"] == cid] for cid in CATEGORIES}
    by_brand = {b: [g for g in goods if g["brand"] == b] for b in range(1, BRANDS + 1)}
    by_place = {p: [g for g in goods if g["place"] == p] for p in PLACES}
    brand_variants = {f"brandid-{b}": entries for b, entries in by_brand.items()}
    return {
        # The whole catalogue for any category; a few categories and brands of their own.
        "goods/category": (goods, {**{f"cid-{c}": e for c, e in by_cid.items()}, **brand_variants}),
        # Any keyword finds the first 45 goods, newest first; a few Latin keywords of their own.
        "goods/search": (list(reversed(goods[:45])), {
            "keyword-milk": [g for g in goods if "奶" in g["item"]["name"]],
            "keyword-vitamin": [g for g in goods if "维生素" in g["item"]["name"]],
            "keyword-none": [],
        }),
        # Any brand: beauty and health goods; brands 1 to 4 of their own.
        "goods/brand": ([g for g in goods if g["cid"] in (2, 3)], brand_variants),
        # Any set of places: goods from Oceania and Japan; one place each of its own.
        "goods/mobile/areas": ([g for g in goods if g["place"] in (1, 2, 3)],
                               {f"placeids-{p}": e for p, e in by_place.items()}),
        # Any set of ids: twelve goods spread over the catalogue.
        "goods/mobile/lists": ([g for g in goods if g["n"] % 6 == 1], {}),
        # The home's "为您推荐": the whole catalogue, newest first (page 1 also feeds "/mobile/index").
        "mobile/recommend": (list(reversed(goods)), {}),
        # The new goods of the message layer (no screen asks for them yet): the six newest.
        "active/newgood": (list(reversed(goods))[:6], {}),
    }


def write_json(path, reply):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        json.dump(reply, out, ensure_ascii=False, indent=1)
        out.write("\n")


def write_lists(api, goods):
    for request, (default, variants) in lists(goods).items():
        folder = os.path.join(api, request)
        if os.path.isdir(folder):
            for name in os.listdir(folder):
                if name.endswith(".json"):
                    os.remove(os.path.join(folder, name))
        replies = pages_of(default)
        write_json(folder + ".json", replies[0])
        for reply in replies[1:]:
            write_json(os.path.join(folder, f"page-{reply['msg']['page']}.json"), reply)
        for name, entries in variants.items():
            write_json(os.path.join(folder, name + ".json"), one_page(entries, f"{request} {name}"))
        sizes = [len(r["msg"]["list"]) for r in replies]
        print(f"/{request}: {len(default)} goods in pages of {sizes}; {len(variants)} one-page variants")


def pastel(n, lightness):
    red, green, blue = colorsys.hls_to_rgb((n * 0.137) % 1.0, lightness, 0.55)
    return f"rgb({round(red * 255)},{round(green * 255)},{round(blue * 255)})"


def shape(kind):
    """ImageMagick draw primitives on an 800x800 canvas, centred a little above the middle."""
    return {
        "can": ["roundrectangle 250,180 550,560 40,40", "ellipse 400,180 150,40 0,360"],
        "bottle": ["roundrectangle 290,250 510,580 50,50", "rectangle 360,150 440,250"],
        "capsule": ["roundrectangle 180,290 620,450 80,80"],
        "bag": ["polygon 260,170 540,170 580,580 220,580"],
        "pan": ["circle 340,380 340,560", "roundrectangle 500,355 700,405 20,20"],
    }[kind]


def draw_picture(images, entry):
    n = entry["n"]
    folder = os.path.join(images, PIC_FOLDER)
    os.makedirs(os.path.join(folder, "thumb"), exist_ok=True)
    word, kind = CATEGORIES[entry["cid"]][1:]
    command = ["convert", "-size", "800x800", f"xc:{pastel(n, 0.88)}",
               "-fill", pastel(n, 0.62), "-stroke", pastel(n, 0.45), "-strokewidth", "6"]
    for primitive in shape(kind):
        command += ["-draw", primitive]
    command += [
        "-stroke", "none", "-font", "DejaVu-Sans-Bold", "-fill", pastel(n, 0.30),
        "-gravity", "south", "-pointsize", "110", "-annotate", "+0+110", f"G{n}",
        "-pointsize", "44", "-annotate", "+0+50", word,
        "-strip", "-quality", "70", "-write", os.path.join(folder, f"g{n}.jpg"),
        "(", "+clone", "-resize", "640x640", "-write", os.path.join(folder, "thumb", f"g{n}thumb640_640.jpg"),
        "+delete", ")",
        "-resize", "378x378", os.path.join(folder, "thumb", f"g{n}thumb378_378.jpg"),
    ]
    subprocess.run(command, check=True)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--data", default=os.path.join(here, "data"), help="the data folder")
    parser.add_argument("--no-pictures", action="store_true", help="write the replies only")
    args = parser.parse_args()

    goods = make_goods()
    write_lists(os.path.join(args.data, "api"), goods)
    if args.no_pictures:
        return
    if shutil.which("convert") is None:
        sys.exit("ImageMagick's convert is needed for the pictures (or use --no-pictures)")
    images = os.path.join(args.data, "images")
    shutil.rmtree(os.path.join(images, PIC_FOLDER), ignore_errors=True)
    for entry in goods:
        draw_picture(images, entry)
    print(f"{len(goods)} pictures under images/{PIC_FOLDER}/")


if __name__ == "__main__":
    main()
