#!/usr/bin/env python3
"""Writes the sandbox shop's front page: its replies, the flash-sale schedule and its pictures.

    python3 tools/sandbox-shop/make-home.py [--data DIR] [--no-pictures]

Writes DIR/api/mobile/index.json (banners and modules; the server adds the first page of
"为您推荐" and the running flash sale), DIR/api/mobile/indexactivity.json (the activity channel),
DIR/api/activity.json (the pop-up), DIR/seed/flashsale.json (the flash-sale sessions, in minutes
from the server's start) and the pictures under DIR/images/home/. Goods come from the goods
lists and goods pages that make-sample-goods.py and make-goods-details.py wrote: run it after them.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys

import samplegoods

HERE = os.path.dirname(os.path.abspath(__file__))


sample = samplegoods.load()

# Picture name -> (width, height, word): twice the points of a 320-point wide screen.
PICTURES = {
    "banner-goods": (640, 320, "GOODS"),
    "banner-category": (640, 320, "VITAMINS"),
    "banner-brand": (640, 320, "BRAND 2"),
    "banner-activity": (640, 320, "618"),
    "banner-many": (640, 320, "MILK"),
    "banner-discount": (640, 320, "FLASH SALE"),
    **{f"cate-{n}": (160, 120, word) for n, word in enumerate(("BABY", "CARE", "VITA", "FOOD"), start=1)},
    "quality-1": (320, 240, "QUALITY"),
    **{f"quality-{n}": (320, 120, word) for n, word in ((2, "HEALTH"), (3, "618"), (4, "OCEANIA"), (5, "MILK"))},
    "hot-1": (160, 175, "HOT 1"),
    "hot-2": (160, 175, "HOT 2"),
    "hot-3": (320, 175, "HOT 3"),
    "hot-4": (320, 175, "HOT 4"),
    "hot-5": (160, 175, "HOT 5"),
    "hot-6": (160, 175, "HOT 6"),
    "activity-1": (320, 130, "618"),
    "activity-2": (320, 130, "NEW"),
    "country-1": (320, 350, "AUSTRALIA"),
    "country-2": (320, 175, "NEW ZEALAND"),
    "country-3": (160, 175, "JAPAN"),
    "country-4": (160, 175, "KOREA"),
    **{f"brand-{n}": (640, 350, f"BRAND {n}") for n in range(1, 5)},
    **{f"market-{n}": (160, 160, f"M{n}") for n in range(1, 9)},
    "popup": (500, 600, "618"),
}

SHARE_618 = {
    "isshare": "1",
    "sharetitle": "618 跨境狂欢节",
    "sharebody": "全场满199减20，进口奶粉低至8折",
    "sharepic": "home/popup.jpg",
    "sharelink": "https://www.example.com/act/618",
}


def pic(name):
    return f"home/{name}.jpg"


def module(n, name, params_type, params_value, share=None):
    item = {"id": str(n), "pic": pic(name), "params_type": params_type, "params_value": params_value,
            "type": "1", "isshare": "0"}
    item.update(share or {})
    return item


def front_page():
    banner = [
        {"id": "1", "name": "护臀膏", "type": "goods", "param": "1012"},
        {"id": "2", "name": "营养保健", "type": "category", "param": "3"},
        {"id": "3", "name": "品牌二", "type": "brand", "param": "2", "cid": "1"},
        {"id": "4", "name": "618", "type": "activity", "param": "/act/618", **SHARE_618},
        {"id": "5", "name": "奶粉专场", "type": "many", "param": "1001,1002,1003,1004"},
        {"id": "6", "name": "疯狂抢购", "type": "discount", "param": ""},
    ]
    for entry in banner:
        entry["pic"] = pic("banner-" + entry["type"])
        entry["bigpic"] = entry["pic"]
        entry.setdefault("cid", "")
        entry.setdefault("isshare", "0")
    return {
        "banner": banner,
        # "cate": the last component that is not 0 is the category.
        "cate": [module(10 + n, f"cate-{n}", "cate", f"100,{n},0" if n <= 2 else f"200,{n},0") for n in range(1, 5)],
        # The web module's "pic" is the path of its page on the mobile web site.
        "h5": [{**module(20, "activity-2", "url", "/act/h5"), "pic": "/act/h5"}],
        "quality": [
            module(31, "quality-1", "single", "1002"),
            module(32, "quality-2", "cate", "200,3,0"),
            module(33, "quality-3", "url", "/act/618", SHARE_618),
            module(34, "quality-4", "country", "1,2"),
            module(35, "quality-5", "many", "1001,1002,1003,1004"),
        ],
        "hot": [module(40 + n, f"hot-{n}", "single", str(1000 + goods))
                for n, goods in enumerate((7, 16, 22, 31, 43, 58), start=1)],
        "activity": [
            module(51, "activity-1", "url", "/act/618", SHARE_618),
            module(52, "activity-2", "many", "1013,1025,1037,1049"),
        ],
        "country": [module(60 + n, f"country-{n}", "country", str(n)) for n in range(1, 5)],
        "brand": [{"id": str(70 + n), "name": f"品牌{n}", "pic": pic(f"brand-{n}"), "bigpic": pic(f"brand-{n}"),
                   "param": str(n), "cid": str(n)} for n in range(1, 5)],
        "market": [module(80 + n, f"market-{n}", "cate", f"0,{n},0") for n in range(1, 6)]
        + [module(85 + n, f"market-{5 + n}", "single", goods) for n, goods in enumerate(("1006", "1018", "1030"), start=1)],
    }


# Sessions: (name, tag, start and end in minutes from the server's start, [(goods id, share sold)]).
# The running one ends five minutes after the start, when the one to come begins.
SESSIONS = [
    ("早场", "秒杀", -180, -60, [("1001", 100), ("1008", 73), ("1015", 100), ("1029", 91)]),
    ("午场", "限时", -60, 5, [("1002", 0), ("1012", 18), ("1022", 35), ("1014", 45), ("1031", 52),
                           ("1043", 67), ("1050", 88), ("1057", 96), ("1063", 100), ("1026", 120)]),
    ("晚场", "", 5, 180, [("1004", 0), ("1016", 0), ("1035", 0), ("1058", 0)]),
]


def flash_price(price):
    value = round(float(price) * 0.7, 1)
    return str(int(value)) if value == int(value) else str(value)


def schedule(api):
    goods = {entry["item"]["id"]: entry["item"] for entry in sample.make_goods()}
    sessions = []
    for n, (name, tag, start, end, items) in enumerate(SESSIONS, start=1):
        products = []
        for goods_id, sold in items:
            entry = goods[goods_id]
            with open(os.path.join(api, f"goods/detail/id-{goods_id}.json"), encoding="utf-8") as reply:
                page = json.load(reply)["msg"]
            products.append({
                "id": goods_id, "pic": entry["pic"], "name": entry["name"],
                "price": flash_price(entry["price"]), "marketprice": entry["price"], "isdiscount": "1",
                "sellprogress": sold, "defautsku_id": page["defautsku_id"], "invoicekey": page["invoicekey"],
            })
        sessions.append({"id": str(n), "actname": name, "label": tag, "startMinutes": start, "endMinutes": end,
                         "productlist": products})
    return {"sessions": sessions}


def ok(msg):
    return {"status": "ok", "msg": msg}


def draw(images, n, name, width, height, word):
    def colour(lightness):
        return sample.pastel(n, lightness)

    size = min(width, height)
    subprocess.run(["convert", "-size", f"{width}x{height}", f"xc:{colour(0.86)}",
                    "-fill", colour(0.70), "-draw", f"circle {width * 0.8},{height * 0.25} {width * 0.8},{height * 0.6}",
                    "-font", "DejaVu-Sans-Bold", "-fill", colour(0.30), "-gravity", "center",
                    "-pointsize", str(max(14, size // (4 if len(word) < 8 else 6))), "-annotate", "+0+0", word,
                    "-strip", "-quality", "75", os.path.join(images, f"{name}.jpg")], check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--data", default=os.path.join(HERE, "data"), help="the data folder")
    parser.add_argument("--no-pictures", action="store_true", help="write the replies only")
    args = parser.parse_args()
    api = os.path.join(args.data, "api")

    sample.write_json(os.path.join(api, "mobile/index.json"), ok(front_page()))
    sample.write_json(os.path.join(api, "mobile/indexactivity.json"), ok([{
        "id": "1", "pic": "/act/channel", "params_type": "url", "params_value": "会场", "type": "1",
        **SHARE_618}]))
    sample.write_json(os.path.join(api, "activity.json"), ok([{
        "id": "1", "pic_url": pic("popup"), "activity_url": "/act/618", "forceopen": "0", **SHARE_618}]))
    sample.write_json(os.path.join(args.data, "seed/flashsale.json"), schedule(api))
    if args.no_pictures:
        return
    if shutil.which("convert") is None:
        sys.exit("ImageMagick's convert is needed for the pictures (or use --no-pictures)")
    images = os.path.join(args.data, "images/home")
    shutil.rmtree(images, ignore_errors=True)
    os.makedirs(images)
    for n, (name, (width, height, word)) in enumerate(PICTURES.items()):
        draw(images, n, name, width, height, word)
    print(f"{len(PICTURES)} pictures under images/home/")


if __name__ == "__main__":
    main()
