"""Shared by the Python content generators: where their output goes.

Every generator writes below one content root laid out like _Game/ (default: the committed _Game), given
as --root DIR by its `regenerate` entry point (tools/README.md). What a generator reads of content made
by others comes from the root when it is there, else from the committed _Game.
    from common import paths
    GAME = paths.output_root()
"""
import argparse
import os

REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
COMMITTED = os.path.join(REPO, "_Game")


def output_root(argv=None, description=None):
    """The content root given as --root (absolute; made when missing)."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--root", default=COMMITTED, help="the content root to write into (default: _Game)")
    args, _ = parser.parse_known_args(argv)
    root = os.path.abspath(args.root)
    os.makedirs(root, exist_ok=True)
    return root


def input_path(root, rel):
    """`rel` below the root when it is there, else the committed one."""
    path = os.path.join(root, rel)
    return path if os.path.exists(path) else os.path.join(COMMITTED, rel)
