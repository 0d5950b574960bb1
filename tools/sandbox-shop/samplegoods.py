"""Loads make-sample-goods.py for the other data scripts: its name has a hyphen, so it cannot be
imported by name."""
import importlib.util
import os


def load():
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "make-sample-goods.py")
    module_source = importlib.util.spec_from_file_location("sample_goods", path)
    module = importlib.util.module_from_spec(module_source)
    module_source.loader.exec_module(module)
    return module
