#!/usr/bin/python3
# Prints the file GTK's icon theme picks for an icon name at a size, looking in the given
# icon folders (hicolor's index.theme comes from the system's): how a desktop resolves Icon=.
# Usage: lookup_icon.py NAME SIZE FOLDER...
import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import Gtk  # noqa: E402

name, size, folders = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
theme = Gtk.IconTheme.new()
theme.set_search_path(folders)
theme.set_custom_theme("hicolor")
found = theme.lookup_icon(name, size, 0)
print(found.get_filename() if found else "")
