#!/usr/bin/env python3
"""Checks that every #include of the tree goes the right way between folders.

Run from anywhere: python3 scripts/check-layering.py [source root]
Prints each wrong include as file:line with the rule it breaks; exits 1 when
there is any, 0 otherwise. Only the standard library is used.

The rules. Every rule whose folder holds a file applies to it (console/model/
follows the console/ rules too); a "tests" or "bench" folder follows the rules
of the folder it sits in and may also include tests/support/. Includes are
read as paths from the source root; toolkit and system headers are not ours.

  folder                    may include                               never includes
  ------------------------  ----------------------------------------  --------------------------------------
  (everything)              -                                         platform/host (but platform/host itself),
                                                                      addons (but the add-ons themselves and
                                                                      the fuzz targets of their file readers)
  console/                  -                                         genericeditor, platform/host, widgets
  console/model/            -                                         console/logic, console/library
  console/library/          -                                         console/logic
  widgets/                  -                                         console, genericeditor
  addons/<add-on>/          platform/sdk, platform/memapi,            anything else
                            platform/appserver, utilities, widgets,
                            addons/common, addons/shared, its own
                            folder
  addons/libtemplate/,      as every add-on, and console              anything else
  addons/master/
  addons/selectedChannel/,  as every add-on, and platform/transport   anything else
  addons/systemsetup/,
  addons/mixersetup/
  addons/shared/<room>/     as every add-on, but of addons/shared     the other rooms of addons/shared
                            only its own room and those below it:
                            form/ none; window/, overview/, patch/,
                            meter/, effect/: form/; library/: form/,
                            window/; geq/: form/, window/, patch/,
                            effect/
  genericeditor/            itself, platform/sdk, platform/memapi,    anything else
                            platform/appserver, platform/transport,
                            utilities, console/memapi/mem_factory.h
  utilities/                itself, platform/sdk, platform/osutil     anything else
  platform/osutil/          itself, platform/sdk                      anything else
  platform/memapi/          itself, platform/sdk, platform/transport  anything else
  platform/appserver/       itself, platform/sdk                      anything else
  platform/transport/       itself, platform/sdk                      anything else
  platform/sdk/             itself                                    anything else

An add-on is unloaded when the editor closes, so its code must not be called
after its windows are gone: add-on sources (not their tests) never start a
QTimer::singleShot, whose pending call object is destroyed by code of the
add-on even when its receiver is gone (a QTimer child of the window goes with
it; a single shot to a SLOT() by name holds no code of the add-on).
ADDON_NEVER_CALLS lists such calls.

The add-ons with more are those that link libqarn3_console or
libqarn3_transport. TEMPORARY_ALLOWED below lists includes that break a rule
for now and are being removed; each is reported when it is no longer there.
"""

import os
import re
import sys

# ---------------------------------------------------------------------------
# The rules, as data. Each rule applies to the files below `folder`.
#   only:  the include must start with one of these prefixes ("{own}" is the
#          file's own add-on folder)
#   never: the include must not start with any of these prefixes
#   except: folders below `folder` to which the rule does not apply
#   tests_may: what the tests and benchmarks of `folder` may include besides
# ---------------------------------------------------------------------------
ADDON_BASE = [
    "platform/sdk/",
    "platform/memapi/",
    "platform/appserver/",
    "utilities/",
    "widgets/",
    "addons/common/",
    "addons/shared/",
    "{own}",
]
# Add-ons that link libqarn3_console (the effect, library-template and master add-ons: they
# read the library entry objects) and
# libqarn3_transport (the selected-channel, system-setup and mixer-setup add-ons).
ADDONS_WITH_CONSOLE = ["addons/effect/", "addons/libtemplate/", "addons/master/"]
ADDONS_WITH_TRANSPORT = ["addons/selectedChannel/", "addons/systemsetup/", "addons/mixersetup/"]

# The rooms of the add-ons' shared window bases, each with the rooms it
# stands on. The form files are what every window base is built from, so
# form/ includes no window base; the GEQ editor sits in a rack slot and
# shows its patch.
SHARED_ROOMS = {
    "form": [],
    "window": ["form"],
    "overview": ["form"],
    "patch": ["form"],
    "meter": ["form"],
    "effect": ["form"],
    "library": ["form", "window"],
    "geq": ["form", "window", "patch", "effect"],
}

RULES = [
    {
        "folder": "",
        "never": ["platform/host/"],
        "except": ["platform/host/"],
        "text": "nothing includes the host program (platform/host) but the host program itself",
    },
    {
        "folder": "",
        "never": ["addons/"],
        # The fuzz targets run the add-ons' readers of outside files.
        "except": ["addons/", "fuzz/"],
        "text": "only the add-ons (and the fuzz targets) include addons/",
    },
    {
        "folder": "console/",
        "never": ["genericeditor/", "platform/host/", "widgets/"],
        "text": "the console library (console/) never includes the host bridge, the host program or the widgets",
    },
    {
        "folder": "console/model/",
        "never": ["console/logic/", "console/library/"],
        # The model's tests run the model as the console library builds it,
        # with the parameter logic and the library storage registered.
        "tests_may": ["console/"],
        "text": "the console model (console/model/) includes neither console/logic/ nor console/library/",
    },
    {
        "folder": "console/library/",
        "never": ["console/logic/"],
        "tests_may": ["console/"],
        "text": "the libraries (console/library/) never include the parameter logic (console/logic/), "
        "which builds on them",
    },
    {
        "folder": "widgets/",
        "never": ["console/", "genericeditor/"],
        # Widget tests run the controls over the real memory interface.
        "tests_may": ["console/"],
        "text": "the widgets (widgets/) never include the console library or the host bridge",
        # The widget tests bind the widgets to the real memory interface.
        "tests_may": ["console/"],
    },
    {
        "folder": "addons/",
        "only": ADDON_BASE,
        "except": ADDONS_WITH_CONSOLE + ADDONS_WITH_TRANSPORT,
        # Window tests open the add-on's windows over the real memory interface.
        "tests_may": ["console/"],
        "text": "an add-on includes only platform/sdk, platform/memapi, platform/appserver, utilities, widgets, "
        "addons/common, addons/shared and its own folder",
    },
    *[
        {
            "folder": folder,
            "only": ADDON_BASE + ["console/"],
            "tests_may": ["console/"],
            "text": "an add-on that links libqarn3_console includes only what every add-on may, and console/",
        }
        for folder in ADDONS_WITH_CONSOLE
    ],
    *[
        {
            "folder": folder,
            "only": ADDON_BASE + ["platform/transport/"],
            "tests_may": ["console/"],
            "text": "an add-on that links libqarn3_transport includes only what every add-on may, "
            "and platform/transport/",
        }
        for folder in ADDONS_WITH_TRANSPORT
    ],
    *[
        {
            "folder": f"addons/shared/{room}/",
            "only": [p for p in ADDON_BASE if p not in ("addons/shared/", "{own}")]
            + [f"addons/shared/{r}/" for r in [room] + below],
            "tests_may": ["console/"],
            "text": f"the shared bases' room addons/shared/{room}/ includes of addons/shared only "
            + ", ".join(f"{r}/" for r in [room] + below),
        }
        for room, below in SHARED_ROOMS.items()
    ],
    {
        "folder": "genericeditor/",
        "only": [
            "genericeditor/",
            "platform/sdk/",
            "platform/memapi/",
            "platform/appserver/",
            "platform/transport/",
            "utilities/",
            # The host bridge makes the console model.
            "console/memapi/mem_factory.h",
        ],
        "tests_may": ["console/"],
        "text": "the host bridge (genericeditor/) includes only itself, platform/sdk, platform/memapi, "
        "platform/appserver, platform/transport, utilities and the console model's factory",
    },
    {
        "folder": "utilities/",
        "only": ["utilities/", "platform/sdk/", "platform/osutil/"],
        "text": "the utilities (utilities/) include only themselves, platform/sdk and their operating-system layer "
        "(platform/osutil)",
    },
    {
        "folder": "platform/osutil/",
        "only": ["platform/osutil/", "platform/sdk/"],
        "text": "the utilities' operating-system layer (platform/osutil/) includes only itself and platform/sdk",
    },
    {
        "folder": "platform/memapi/",
        "only": ["platform/memapi/", "platform/sdk/", "platform/transport/"],
        "text": "the memory interface (platform/memapi/) includes only itself, platform/sdk and platform/transport",
    },
    {
        "folder": "platform/appserver/",
        "only": ["platform/appserver/", "platform/sdk/"],
        "text": "the application server (platform/appserver/) includes only itself and platform/sdk",
    },
    {
        "folder": "platform/transport/",
        "only": ["platform/transport/", "platform/sdk/"],
        "text": "the transport (platform/transport/) includes only itself and platform/sdk",
    },
    {
        "folder": "platform/sdk/",
        "only": ["platform/sdk/"],
        "text": "the shared interfaces (platform/sdk/) include only themselves",
    },
]

# Tests and benchmarks of a folder follow its rules and may include these too.
TEST_FOLDERS = {"tests", "bench"}
TEST_EXTRA = ["tests/support/"]

TEMPORARY_ALLOWED = set()

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".cxx", ".inc")
SKIPPED_DIRS = {".git", "node_modules"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')


def project_folders(root):
    return {d for d in os.listdir(root) if os.path.isdir(os.path.join(root, d)) and not d.startswith(".")}


def source_files(root):
    for current, dirs, files in os.walk(root):
        # Build trees (anything with a CMakeCache.txt) and hidden folders hold no sources of ours.
        dirs[:] = sorted(
            d
            for d in dirs
            if d not in SKIPPED_DIRS
            and not d.startswith(".")
            and not os.path.exists(os.path.join(current, d, "CMakeCache.txt"))
        )
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.relpath(os.path.join(current, name), root).replace(os.sep, "/")


def resolve(root, source, included, top_folders):
    """The root-relative path of an include, or None when it is not one of ours."""
    local = os.path.normpath(os.path.join(os.path.dirname(source), included)).replace(os.sep, "/")
    if "/" not in included:
        return local  # same folder (or a generated file of it)
    if not local.startswith("..") and os.path.exists(os.path.join(root, local)):
        return local
    first = included.split("/", 1)[0]
    return os.path.normpath(included).replace(os.sep, "/") if first in top_folders else None


def owner_folder(path):
    """The folder whose rules a file follows, and whether it is a test or benchmark file."""
    parts = path.split("/")
    for i, part in enumerate(parts[:-1]):
        if part in TEST_FOLDERS and i > 0:
            return "/".join(parts[:i]) + "/", True
    return "/".join(parts[:-1]) + "/", parts[0] in TEST_FOLDERS


def own_addon_folder(path):
    parts = path.split("/")
    return "/".join(parts[:2]) + "/" if len(parts) > 2 and parts[0] == "addons" else None


def applies(rule, folder):
    if not folder.startswith(rule["folder"]):
        return False
    return not any(folder.startswith(e) for e in rule.get("except", []))


def breaks(rule, path, target, is_test):
    if is_test and any(target.startswith(p) for p in TEST_EXTRA + rule.get("tests_may", [])):
        return False
    if "never" in rule:
        return any(target.startswith(p) for p in rule["never"])
    own = own_addon_folder(path)
    allowed = [own if p == "{own}" else p for p in rule["only"] if p != "{own}" or own]
    return not any(target.startswith(p) for p in allowed)


ADDON_NEVER_CALLS = [
    (
        re.compile(r"QTimer::singleShot\s*\((?![^;]*SLOT\()"),
        "QTimer::singleShot",
        "an add-on never starts a single-shot timer call to a function, which can outlive its library: "
        "use a QTimer child or a SLOT() by name",
    ),
]


def check(root):
    top_folders = project_folders(root)
    wrong = []
    used_temporary = set()
    for path in source_files(root):
        folder, is_test = owner_folder(path)
        rules = [r for r in RULES if applies(r, folder)]
        addon_code = path.startswith("addons/") and not is_test
        if not rules and not addon_code:
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                if addon_code:
                    for pattern, call, text in ADDON_NEVER_CALLS:
                        if pattern.search(line):
                            wrong.append((path, number, call, text))
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = resolve(root, path, m.group(2), top_folders)
                if target is None:
                    continue  # a system or toolkit header
                for rule in rules:
                    if breaks(rule, path, target, is_test):
                        if (path, target) in TEMPORARY_ALLOWED:
                            used_temporary.add((path, target))
                            continue
                        wrong.append((path, number, m.group(2), rule["text"]))
    return wrong, TEMPORARY_ALLOWED - used_temporary


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    wrong, stale = check(root)
    for path, number, included, text in wrong:
        print(f'{path}:{number}: "{included}": {text}')
    for path, target in sorted(stale):
        print(f"note: the temporary allowance {path} -> {target} is no longer needed; delete it")
    if wrong:
        print(f"check-layering: {len(wrong)} place(s) break a rule")
        return 1
    print("check-layering: every include goes the right way")
    return 0


if __name__ == "__main__":
    sys.exit(main())
