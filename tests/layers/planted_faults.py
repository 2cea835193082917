#!/usr/bin/env python3
"""The layer check fails on each planted fault and passes on a clean tree.

  planted_faults.py CHECKER QT_INCLUDE
"""
import os
import subprocess
import sys
import tempfile

CHECKER, QT_INCLUDE = sys.argv[1], sys.argv[2]

CLEAN = {
    "src/base/Err.h": '#include <QString>\n',
    "src/data/Schema.h": '#include "engine/Dao.h"\n#include "common/Settings.h"\n',
    "src/ui/Grid.h": '#include <QTableView>\n#include "data/Schema.h"\n',
    "src/engine/Lock.cpp": '#include "engine/detail/Lock.h"\n',
    "src/browser/Browser.h": '#include "wizards/Wizard.h"\n#include "ui/Grid.h"\n#include "reports/Preview.h"\n',
    "src/wizards/Wizard.h": '#include "ui/Grid.h"\n#include "reports/Preview.h"\n',
    "src/lists/List.h": '#include "browser/Browser.h"\n#include "wizards/Wizard.h"\n',
    "src/reports/engine/Layout.h": '#include <QPdfWriter>\n#include "filing/Items.h"\n',
    "src/reports/Preview.h": '#include <QPrintPreviewWidget>\n#include "reports/engine/Layout.h"\n',
    "src/exchange/core/Reader.h": '#include <QString>\n#include "data/Schema.h"\n',
    "src/exchange/Import.h": '#include <QDialog>\n#include "exchange/core/Reader.h"\n#include "lists/List.h"\n',
    "src/tool/Main.cpp": '#include "reports/engine/Layout.h"\n#include "exchange/core/Reader.h"\n',
    "src/app/Main.h": '#include "browser/Browser.h"\n#include "lists/List.h"\n#include "exchange/Import.h"\n',
    "src/verify/Stamp.h": '#include "base/Err.h"\n',
    "src/engine/Dao.h": "", "src/engine/detail/Lock.h": "", "src/common/Settings.h": "", "src/platform/Dir.h": "", "src/filing/Items.h": "",
}
FAULTS = [
    ("an include of a layer above", "src/data/Up.cpp", '#include "ui/Grid.h"\n'),
    ("the program on top, from a window", "src/browser/Up.cpp", '#include "app/Main.h"\n'),
    ("a widget header below the windows", "src/filing/W.cpp", '#include <QWidget>\n'),
    ("a multimedia header below the windows", "src/common/S.cpp", '#include <QSoundEffect>\n'),
    ("a module path below the windows", "src/engine/M.cpp", '#include <QtWidgets/QApplication>\n'),
    ("the verifier using more than base", "src/verify/F.cpp", '#include "data/Schema.h"\n'),
    ("a folder with no place in the layers", "src/stray/X.h", "\n"),
    ("the browser using the list windows", "src/browser/Up.cpp", '#include "lists/List.h"\n'),
    ("the wizards using the browser", "src/wizards/Up.cpp", '#include "browser/Browser.h"\n'),
    ("a widget header in the report routines", "src/reports/engine/W.cpp", '#include <QWidget>\n'),
    ("a printer header in the import routines", "src/exchange/core/P.cpp", '#include <QPrinter>\n'),
    ("the report routines using their windows", "src/reports/engine/Up.cpp", '#include "reports/Preview.h"\n'),
    ("the command line using a report window", "src/tool/W.cpp", '#include "reports/Preview.h"\n'),
    ("the command line using the main window", "src/tool/A.cpp", '#include "app/Main.h"\n'),
    ("another folder's private detail/", "src/data/lifecycle/L.cpp", '#include "engine/detail/Lock.h"\n'),
]


def make(root, extra=None):
    files = dict(CLEAN)
    if extra:
        files[extra[0]] = extra[1]
    for rel, text in files.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)


def run(root):
    return subprocess.run([sys.executable, CHECKER, "--root", root, "--qt-include", QT_INCLUDE],
                          capture_output=True, text=True)


failed = 0
with tempfile.TemporaryDirectory() as d:
    make(d)
    r = run(d)
    if r.returncode != 0:
        print("clean tree refused:\n" + r.stdout + r.stderr)
        failed += 1
for what, rel, text in FAULTS:
    with tempfile.TemporaryDirectory() as d:
        make(d, (rel, text))
        r = run(d)
        if r.returncode != 1 or os.path.dirname(rel) not in r.stdout:
            print(f"not caught: {what} ({rel}); exit {r.returncode}\n{r.stdout}{r.stderr}")
            failed += 1
print(f"{len(FAULTS) + 1 - failed} passed, {failed} failed")
sys.exit(1 if failed else 0)
