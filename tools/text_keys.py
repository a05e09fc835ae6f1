#!/usr/bin/env python3
"""Lists every text key the game's code and content can look up; --check holds the language files to them.

Usage: text_keys.py [--root DIR] [--where] [--unused] [--check]
  (no option)  one key a line, sorted
  --where      each key with the places that look it up
  --unused     the keys of lang_en.txt that nothing looks up (a hint, never an error)
  --check      every lang_*.txt must hold every key the code uses and every key of lang_en.txt, with the
               same {n} placeholders as English, colour tags that close as they open, and every form its
               plural rule uses of each counted text;
               prints what is wrong and exits 1 if anything is.

How keys are found. Literal keys are the string arguments of the lookups: GetText, the dialog operations
that take a text key, TranslationText, and every local wrapper that hands one of its parameters on to a
lookup (found by reading the code, so a new `Tr(key)` helper is picked up by itself). Arguments that are not
plain literals are resolved where the code allows it: ternaries, local constants and arrays, random ranges
(`Range(a, b)` gives a..b-1), and the composed forms listed in HOLES below, which draw their values from the
enumerations in src/core/Enums.h and from the authored content. Anything left unresolved is printed as a
warning on stderr with its place, so a new composed form is seen rather than silently missed. A counted text
(GetPluralText, or a wrapper of it) is a family of keys: the list shows its English forms "<key>.one" and
"<key>.other", and the check asks each language for the forms of its own rule (Russian: one, few, many).
"""
import argparse
import json
import os
import re
import sys

KEY_RE = re.compile(r"^[A-Za-z_][A-Za-z0-9_-]*\.[A-Za-z0-9_.\-]+$")
IDENT_RE = re.compile(r"^[A-Za-z_]\w*$")
# Lookups that take a text key, with the index of the key argument.
SEED_CALLS = {
    "GetText": 0,
    "ShowDialog": 0,
    "ShowQuestionDialog": 0,
    "ShowFireBoxerDialog": 0,
    "ShowForgotPwdDialog": 0,
    "ShowLoginPopup": 0,
    "ShowBankDialog": 0,
    "ShowTimeDialog": 0,
    "TranslationText": 0,
    "GetPluralText": 0,
}
# Lookups of a counted text: the key names a family "<key>.one", ".few", ".many", ".other", of which each
# language holds the forms its plural rule uses (".other" stands in for the rest).
PLURAL_CALLS = {"GetPluralText"}
PLURAL_FORMS = {"ru": ("one", "few", "many", "other")}
# Arguments a caller passes that the English texts leave out, which translations may use: the gym's count of
# missing fights as a number ({2}), beside the English text's own number and plural ending ({0}, {1}).
EXTRA_ARGS = {"gym.missingfights": {2}}
DEFAULT_PLURAL_FORMS = ("one", "other")
# A function or lambda head up to its opening brace; parameters may hold one level of parentheses.
FUNCTION_RE = re.compile(r"(\w+)\s*(?:=\s*\[[^\]]*\]\s*)?\(((?:[^()]|\([^()]*\))*)\)\s*(?:const\s*)?"
                         r"(?:noexcept\s*)?(?:override\s*)?(?:->\s*[\w:<>*&]+\s*)?\{")
CONTROL_WORDS = {"if", "for", "while", "switch", "catch", "return", "sizeof", "decltype"}
# Words that may stand right before a call (anything else before a name makes it a declaration).
CALL_PREFIX_WORDS = {"return", "co_return", "else", "case", "throw", "co_yield"}


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


_TOKENS = re.compile(r'"(?:[^"\\\n]|\\.)*"|\'(?:[^\'\\\n]|\\.)*\'|//[^\n]*|/\*.*?(?:\*/|\Z)', re.S)
_STRIPPED = {}


def strip_comments(text):
    """Blanks out comments, keeping string literals, line breaks and offsets."""
    def blank(m):
        t = m.group(0)
        if t[0] in "\"'":
            return t
        return "".join(ch if ch == "\n" else " " for ch in t)
    return _TOKENS.sub(blank, text)


def read_code(path):
    """A source file without its comments, read once."""
    if path not in _STRIPPED:
        _STRIPPED[path] = strip_comments(read(path))
    return _STRIPPED[path]


def match_close(text, i):
    """Given text[i] an opening bracket, the index just past its partner."""
    pairs = {"(": ")", "[": "]", "{": "}"}
    stack = []
    n = len(text)
    while i < n:
        c = text[i]
        if c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            i = j + 1
            continue
        if c in pairs:
            stack.append(pairs[c])
        elif c in ")]}":
            if not stack:
                return i
            stack.pop()
            if not stack:
                return i + 1
        i += 1
    return n


def after_string(expr, i):
    """The index just past the quoted literal that starts at expr[i]."""
    j = i + 1
    while j < len(expr) and expr[j] != expr[i]:
        j += 2 if expr[j] == "\\" else 1
    return j + 1


def split_top(expr, sep):
    """Splits at every top-level occurrence of the one-character separator."""
    parts, depth, cur, i = [], 0, [], 0
    while i < len(expr):
        c = expr[i]
        if c in "\"'":
            j = after_string(expr, i)
            cur.append(expr[i:j])
            i = j
            continue
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
        if c == sep and depth == 0 and not (sep == ":" and (expr[i + 1:i + 2] == ":" or expr[i - 1:i] == ":")):
            parts.append("".join(cur))
            cur = []
        else:
            cur.append(c)
        i += 1
    parts.append("".join(cur))
    return parts


def split_ternary(expr):
    """(cond, a, b) for a top-level `cond ? a : b`, else None."""
    depth, i, q = 0, 0, -1
    while i < len(expr):
        c = expr[i]
        if c in "\"'":
            i = after_string(expr, i)
            continue
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
        elif depth == 0 and c == "?" and q < 0:
            q = i
            nested = 0
            k = i + 1
            while k < len(expr):
                ck = expr[k]
                if ck in "\"'":
                    k = after_string(expr, k)
                    continue
                if ck in "([{":
                    depth += 1
                elif ck in ")]}":
                    depth -= 1
                elif depth == 0 and ck == "?":
                    nested += 1
                elif depth == 0 and ck == ":" and expr[k + 1:k + 2] != ":" and expr[k - 1:k] != ":":
                    if nested == 0:
                        return expr[:q], expr[q + 1:k], expr[k + 1:]
                    nested -= 1
                k += 1
            return None
        i += 1
    return None


def literal(expr):
    """The value of a plain string literal (adjacent literals joined), else None."""
    expr = expr.strip()
    m = re.fullmatch(r'(?:\s*"((?:[^"\\]|\\.)*)"\s*)+', expr)
    if not m:
        return None
    return "".join(re.findall(r'"((?:[^"\\]|\\.)*)"', expr))


class Source:
    def __init__(self, path, rel):
        self.path = path
        self.rel = rel
        self.text = read_code(path)
        self._functions = None

    def functions(self):
        """Every function or lambda head in the file with the end of its body, in order (computed once)."""
        if self._functions is None:
            self._functions = [(m, match_close(self.text, m.end() - 1)) for m in FUNCTION_RE.finditer(self.text)
                               if m.group(1) not in CONTROL_WORDS]
        return self._functions

    def line_of(self, pos):
        return self.text.count("\n", 0, pos) + 1


def find_calls(src, name, members=False):
    """(position, argument list) for each call of `name` in the file, declarations left out. Calls through
    an object (`a.Text(`, `p->Text(`) count only with `members`: a local helper's name may be another
    class's member."""
    if name not in src.text:
        return
    for m in re.finditer(r"\b%s\s*([({])" % re.escape(name), src.text):
        before = src.text[max(0, m.start() - 160):m.start()].rstrip()
        if before.endswith("::") and not before.endswith("ringcraft::"):
            continue  # a qualified definition such as UIHandler::ShowDialog( (ringcraft::Text( is a call)
        if before.endswith((".", "->")) and not members and name not in SEED_CALLS:
            continue  # a wrapper's name on something else (r.Text(...), view->Text(...))
        prev_word = re.search(r"([A-Za-z_]\w*|[^\sA-Za-z_0-9])\s*$", before)
        if prev_word:
            w = prev_word.group(1)
            if (re.fullmatch(r"[A-Za-z_]\w*", w) and w not in CALL_PREFIX_WORDS) or w in ("*", "&", ">"):
                if not before.endswith((".", "->")):
                    continue  # `std::string Text(...)`, `Control* Text(`, `class TranslationText {`
        open_at = m.start(1)
        close = match_close(src.text, open_at)
        inner = src.text[open_at + 1:close - 1]
        args = [a.strip() for a in split_top(inner, ",")]
        yield m.start(), args


def enclosing_params(src, pos):
    """(function name, parameter names) of the function or lambda whose body holds `pos`, or None."""
    best = None
    for m, body_end in src.functions():
        if m.end() > pos:
            break
        if body_end > pos:
            best = m
    if not best:
        return None
    params = []
    for p in split_top(best.group(2), ","):
        pm = re.search(r"(\w+)\s*(?:=[^=].*)?$", p.strip())
        if pm and p.strip():
            params.append(pm.group(1))
    return best.group(1), params, src.text[:best.start()].rstrip().endswith("::")


class Finder:
    def __init__(self, root):
        self.root = root
        self.keys = {}  # key -> set of places
        self.plurals = set()  # the families of counted texts
        self.warnings = []
        self.enums = self._read_enums()
        self.content = self._read_content()
        self.sources = []
        for base, _, files in os.walk(os.path.join(root, "src")):
            for f in sorted(files):
                if f.endswith((".cpp", ".h")):
                    p = os.path.join(base, f)
                    self.sources.append(Source(p, os.path.relpath(p, root)))
        self.sources.sort(key=lambda s: s.rel)

    # -- data the composed keys draw on ---------------------------------------------------------------------

    def _read_enums(self):
        enums = {}
        path = os.path.join(self.root, "src/core/Enums.h")
        text = read_code(path)
        for m in re.finditer(r"enum\s+class\s+(\w+)\s*(?::\s*[\w:]+)?\s*\{([^}]*)\}", text):
            enums[m.group(1)] = [re.match(r"\s*(\w+)", v).group(1) for v in m.group(2).split(",") if v.strip()]
        return enums

    def _read_content(self):
        content = {}
        for name in sorted(os.listdir(os.path.join(self.root, "content"))):
            if name.endswith(".json"):
                with open(os.path.join(self.root, "content", name), encoding="utf-8") as f:
                    content[name] = json.load(f)
        return content

    def content_keys(self):
        """Text keys named by the authored content (objective names and descriptions and the like)."""
        def walk(v, path):
            if isinstance(v, dict):
                for k, x in v.items():
                    if k != "ref":
                        yield from walk(x, path + "/" + k)
            elif isinstance(v, list):
                for x in v:
                    yield from walk(x, path + "[]")
            elif isinstance(v, str) and KEY_RE.match(v) and not re.search(r"\.(png|jpg|json|txt|wav|ogg)$", v):
                yield path, v
        for name, data in self.content.items():
            for path, v in walk(data, ""):
                self.add(v, "content/%s %s" % (name, path))

    def enum_text_keys(self):
        """The enumeration names screens show through EnumText: "enum.<Type>.<Value>" for every value."""
        rel = "src/ui/shell/EnumText.h"
        path = os.path.join(self.root, rel)
        if not os.path.exists(path):
            return
        for t in re.findall(r"std::string\s+EnumText\((\w+)\s+\w+\)", read_code(path)):
            for v in self.enums.get(t, []):
                self.add("enum.%s.%s" % (t, v), rel)

    def promoter_first_names(self):
        roster = self.content.get("roster.json", {})
        return [p["Promoter"]["FirstName"] for p in roster.get("Promoters", [])]

    def equipment_ids(self):
        roster = self.content.get("roster.json", {})
        return [str(e["Equipment"]["ID"]) for e in roster.get("Equipments", [])]

    def pack_ids(self):
        text = read(os.path.join(self.root, "src/economy/PackSystemManager.h"))
        m = re.search(r"kPackKinds\s*=\s*(\d+)", text)
        return [str(i) for i in range(1, int(m.group(1)) + 1)] if m else None

    def english_suffixes(self, prefix):
        path = os.path.join(self.root, "content", "languages", "lang_en.txt")
        entries, _ = parse_language(read(path)) if os.path.exists(path) else ({}, [])
        return [k[len(prefix):] for k in entries if k.startswith(prefix)]

    def header_range(self, rel, name):
        m = re.search(r"\b%s\s*=\s*(\d+)" % name, read(os.path.join(self.root, rel)))
        return [str(i) for i in range(int(m.group(1)))] if m else None

    def settings_screens(self):
        text = read_code(os.path.join(self.root, "src/ui/screens/SettingsUI.cpp"))
        return re.findall(r'=\s*\{\s*"(\w+)"\s*,\s*(?:false|true)\s*,', text)

    def enum_values(self, name, drop=(), transform=lambda s: s):
        return [transform(v) for v in self.enums.get(name, []) if v not in drop]

    # -- resolving arguments --------------------------------------------------------------------------------

    def returned_keys(self, src, name):
        """The literal keys a local function returns (`case X: return "text.brokenleg";`), else None."""
        stem = os.path.splitext(src.path)[0]
        for path in (src.path, stem + ".cpp", stem + ".h"):
            if not os.path.exists(path):
                continue
            text = read_code(path)
            for m in FUNCTION_RE.finditer(text):
                if m.group(1) != name:
                    continue
                body = text[m.end() - 1:match_close(text, m.end() - 1)]
                keys = [literal(r) for r in re.findall(r'\breturn\s+("(?:[^"\\]|\\.)*")\s*;', body)]
                keys = [k for k in keys if k and KEY_RE.match(k)]
                if keys:
                    return keys
        return None

    def loop_range(self, src, ident, pos):
        """The values of a counting loop's variable (`for (int k = 14; k >= 9; --k)`) around `pos`, else None."""
        pat = re.compile(r"for\s*\(\s*(?:int|auto|long|unsigned|std::size_t|size_t|std::int32_t)?\s*%s\s*=\s*(-?\d+)\s*;"
                         r"\s*%s\s*(<=|<|>=|>)\s*(-?\d+)\s*;" % (re.escape(ident), re.escape(ident)))
        found = None
        for m in pat.finditer(src.text[:pos]):
            found = m
        if not found:
            return None
        a, op, b = int(found.group(1)), found.group(2), int(found.group(3))
        lo, hi = {"<": (a, b - 1), "<=": (a, b), ">": (b + 1, a), ">=": (b, a)}[op]
        return [str(i) for i in range(lo, hi + 1)]

    def definition(self, src, ident, pos):
        """The right-hand side of the nearest definition of a local name before `pos` (or anywhere in the file)."""
        pat = re.compile(r"(?<![\w.>])%s\s*(?:\[[^\]]*\])?\s*=\s*" % re.escape(ident))
        found = None
        for m in pat.finditer(src.text):
            if src.text[m.end():m.end() + 1] == "=":
                continue  # a comparison
            if found is None or m.start() < pos:
                found = m
        if not found:
            return None
        start = found.end()
        i = start
        while i < len(src.text) and src.text[i] != ";":
            if src.text[i] in "([{":
                i = match_close(src.text, i)
                continue
            if src.text[i] in "\"'":
                j = i + 1
                while j < len(src.text) and src.text[j] != src.text[i]:
                    j += 2 if src.text[j] == "\\" else 1
                i = j + 1
                continue
            i += 1
        return src.text[start:i].strip()

    def hole(self, src, expr, pos, template, depth=0):
        """The values a non-literal piece of a composed key can take, or None."""
        expr = expr.strip()
        for pattern, values in HOLES:
            if re.search(pattern, expr) or re.search(pattern, "%s <- %s" % (template, expr)):
                return values(self)
        m = re.search(r"\bRange\(\s*(-?\d+)\s*,\s*(-?\d+)\s*\)", expr)
        if m:
            return [str(i) for i in range(int(m.group(1)), int(m.group(2)))]
        m = re.fullmatch(r"std::to_string\((.*)\)", expr)
        if m:
            return self.hole(src, m.group(1), pos, template, depth)
        lit = literal(expr)
        if lit is not None:
            return [lit]
        if IDENT_RE.match(expr):
            loop = self.loop_range(src, expr, pos)
            if loop is not None:
                return loop
        if IDENT_RE.match(expr) and depth < 4:
            rhs = self.definition(src, expr, pos)
            if rhs is not None:
                return self.hole(src, rhs, pos, template, depth + 1)
        return None

    def resolve(self, src, expr, pos, depth=0):
        """The keys an argument expression can be, and whether it was fully understood."""
        expr = expr.strip()
        while expr.startswith("(") and match_close(expr, 0) == len(expr):
            expr = expr[1:-1].strip()
        lit = literal(expr)
        if lit is not None:
            return [lit], True
        for pattern, values in INDIRECT:
            if re.search(pattern, "%s: %s" % (src.rel, expr)):
                return values(self, src), True
        tern = split_ternary(expr)
        if tern:
            a, ok_a = self.resolve(src, tern[1], pos, depth)
            b, ok_b = self.resolve(src, tern[2], pos, depth)
            return a + b, ok_a and ok_b
        m = re.fullmatch(r"(?:fmt::)?format\((.*)\)", expr, re.S)
        if m:
            args = split_top(m.group(1), ",")
            tmpl = literal(args[0])
            if tmpl is not None:
                return self.compose(src, re.split(r"\{\}", tmpl), args[1:], pos)
        m = re.fullmatch(r"FormatComposite\((.*)\)", expr, re.S)
        if m:
            args = split_top(m.group(1), ",")
            tmpl = literal(args[0])
            rest = ",".join(args[1:]).strip()
            if tmpl is not None and rest.startswith("{") and rest.endswith("}"):
                fills = split_top(rest[1:-1], ",")
                pieces = re.split(r"\{(\d+)\}", tmpl)
                fixed = pieces[0::2]
                holes = [fills[int(i)] if int(i) < len(fills) else "?" for i in pieces[1::2]]
                return self.compose(src, fixed, holes, pos)
        parts = split_top(expr, "+")
        if len(parts) > 1:
            fixed, holes = [""], []
            for p in parts:
                lit = literal(p)
                if lit is not None:
                    fixed[-1] += lit
                else:
                    holes.append(p)
                    fixed.append("")
            return self.compose(src, fixed, holes, pos)
        m = re.fullmatch(r"(?:[\w:]+::)?(\w+)\s*\((.*)\)", expr, re.S)
        if m and m.group(1) not in ("ToString", "Lower", "Upper") and depth < 4:
            returned = self.returned_keys(src, m.group(1))
            if returned:
                return returned, True
        if depth < 4 and re.fullmatch(r"[A-Za-z_]\w*(\s*\[[^\]]*\])?", expr):
            ident = re.match(r"\w+", expr).group(0)
            rhs = self.definition(src, ident, pos)
            if rhs is not None:
                if rhs.startswith("{") and rhs.endswith("}"):
                    keys, ok = [], True
                    for item in split_top(rhs[1:-1], ","):
                        if item.strip():
                            k, o = self.resolve(src, item, pos, depth + 1)
                            keys += k
                            ok = ok and o
                    return keys, ok
                return self.resolve(src, rhs, pos, depth + 1)
        return [], False

    def compose(self, src, fixed, holes, pos):
        template = "{}".join(fixed)
        keys = [fixed[0]]
        for i, h in enumerate(holes):
            values = self.hole(src, h, pos, template)
            if values is None:
                return [], False
            keys = [k + v + fixed[i + 1] for k in keys for v in values]
        return keys, True

    # -- the scan -------------------------------------------------------------------------------------------

    def add(self, key, place):
        self.keys.setdefault(key, set()).add(place)

    def wrappers(self, src, calls):
        """Local functions that hand one of their parameters straight to a lookup, with that parameter's index."""
        found = {}
        for name, (index, members, plural) in calls.items():
            for pos, args in find_calls(src, name, members):
                if index >= len(args):
                    continue
                arg = args[index].lstrip("*&")
                enc = enclosing_params(src, pos)
                if (enc and IDENT_RE.match(arg) and arg in enc[1] and enc[0] not in calls
                        and not enc[0].endswith("NoKey")):  # the NoKey dialogs show their text as it is
                    found[enc[0]] = (enc[1].index(arg), enc[2], plural)
        return found

    def scan(self):
        """Reads the content and every source file; the keys land in self.keys, doubts in self.warnings."""
        self.content_keys()
        self.enum_text_keys()
        seeds = {name: (index, True, name in PLURAL_CALLS) for name, index in SEED_CALLS.items()}
        local = {}
        for src in self.sources:
            calls = dict(seeds)
            while True:
                more = self.wrappers(src, calls)
                if not more:
                    break
                calls.update(more)
            local[src.rel] = calls
        # Class members that hand a key on (TutorialHandler::Say) are called from other files too.
        # So are free functions that a header declares (the desktop's UiText).
        headers = [h.text for h in self.sources if h.rel.endswith(".h")]

        def declared(name):
            pat = re.compile(r"\bstd::string\s+%s\s*\(" % re.escape(name))
            return any(name in h and pat.search(h) for h in headers)
        shared = {n: v for calls in local.values() for n, v in calls.items()
                  if n not in seeds and (v[1] or declared(n))}
        for src in self.sources:
            calls = dict(shared)
            calls.update(local[src.rel])
            for name, (index, members, plural) in calls.items():
                for pos, args in find_calls(src, name, members):
                    if index >= len(args) or not args[index]:
                        continue
                    arg = args[index]
                    enc = enclosing_params(src, pos)
                    bare = arg.lstrip("*&").strip()
                    if enc and IDENT_RE.match(bare) and bare in enc[1]:
                        continue  # a wrapper passing its own parameter on
                    place = "%s:%d" % (src.rel, src.line_of(pos))
                    keys, ok = self.resolve(src, arg, pos)
                    for k in keys:
                        if plural:
                            self.plurals.add(k)
                            for form in DEFAULT_PLURAL_FORMS:
                                self.add("%s.%s" % (k, form), place)
                        else:
                            self.add(k, place)
                    if not ok:
                        self.warnings.append("%s: cannot tell which text keys %s(%s) looks up" % (place, name, arg))
            for m in re.finditer(r"\.Key\s*=\s*([^;]+);", src.text):
                keys, ok = self.resolve(src, m.group(1), m.start())
                place = "%s:%d" % (src.rel, src.line_of(m.start()))
                for k in keys:
                    self.add(k, place)
        return self


def lower(s):
    return s.lower()


# Composed keys: a pattern matched against the non-literal piece (or "template <- piece"), and its values.
HOLES = [
    (r"^StyleName\(", lambda f: f.enum_values("BoxingStyle", transform=lambda s: s.replace("_", "-"))),
    (r"^ToString\([^()]*Style\)$", lambda f: f.enum_values("BoxingStyle")),
    (r"^ToString\((result|[\w.>-]*Result)\)$", lambda f: f.enum_values("FightResult", drop=("Waiting",))),
    (r"^Lower\(ToString\([\w.>-]*LevelOfBoxer\)\)$", lambda f: f.enum_values("BoxingLevel", transform=lower)),
    (r"^ToString\([\w.>-]*LevelOfBoxer\)$", lambda f: f.enum_values("BoxingLevel")),
    (r"^ToString\([\w.>-]*Weight\)$", lambda f: f.enum_values("WeightDivision")),
    (r"^houseAd\.promo\.\{\} <- ", lambda f: f.header_range("src/ui/shell/AdNetworks.h", "kPromotionCount")),
    # The settings' sub-screens title themselves with "setting." and their object name in lower case.
    (r"^setting\.\{\} <- Lower\(", lambda f: [n.lower() for n in f.settings_screens()]),
    (r"^[\w.>-]*FirstName$", lambda f: f.promoter_first_names()),
    (r"^pack\.name\.\{\} <- ", lambda f: f.pack_ids()),
    (r"^equipment\.name\.\{\} <- ", lambda f: f.equipment_ids()),
    # The engine draws 0..35 and folds it onto 1..18, the heavy punches' half onto six phrases of their own.
    (r"^punch\.description\{\} <- ", lambda f: [str(i) for i in range(1, 19)]),
    (r"^punch\.big\{\} <- ", lambda f: [str(i) for i in range(0, 6)]),
    # The desktop labels its stat fields by id when the language has such a key and by the id itself otherwise.
    (r"^desktop\.field\.\{\} <- ", lambda f: f.english_suffixes("desktop.field.")),
]
# Keys that come out of a call or a member rather than a composed text.
INDIRECT = [
    (r": nullptr$", lambda f, s: []),
    # The counted texts' lookup of one form of a family: the families are found where GetPluralText is called.
    (r"LanguageHandler\.cpp: HasText\(form\) \? form : key \+ \"\.other\"$", lambda f, s: []),
    # The enumeration names: every value of each type EnumText.h lists, gathered with enum_text_keys.
    (r"EnumText\.cpp: std::string\(\"enum\.\"\)", lambda f, s: []),
    # The element's own key: the keys are those handed to TranslationText where it is made.
    (r"TranslationText\.cpp: Key$", lambda f, s: []),
    (r": RewardKey\(", lambda f, s: ["text." + v.lower() for v in f.enum_values("StatImprovement")]),
    # Objective names and descriptions are keys in the content, gathered with the content keys.
    (r": [\w.>-]*(objective|Objective)\w*(->|\.)(Name|Description)$", lambda f, s: []),
    # The settings' buttons are labelled by their control ids (the back buttons share "settings.back").
    (r"SettingsUI\.cpp: [\w.>-]*(->|\.)id$",
     lambda f, s: [i for i in button_ids(f, s) if not i.endswith(".back") or i == "settings.back"]),
    # Buttons labelled by their own control id: every button of the screen.
    (r"(MainMenu\w*)\.cpp: [\w.>-]*(button|Button)(->|\.)id$", lambda f, s: button_ids(f, s)),
]


def button_ids(finder, src):
    stem = os.path.splitext(src.path)[0]
    ids = []
    for path in (stem + ".h", stem + ".cpp"):
        if os.path.exists(path):
            text = read_code(path)
            ids += re.findall(r'"([\w.]+)"\s*,\s*ControlKind::Button', text)
    return ids


def parse_language(text):
    """(keys in order with their texts, problems) as the game reads the file."""
    entries, problems, seen = {}, [], set()
    if text.startswith("\ufeff"):
        text = text[1:]
    for n, line in enumerate(re.split(r"\r\n|\r|\n", text), 1):
        if not line or line[0] in "#,":
            continue
        if "," not in line:
            problems.append("line %d has no comma: %s" % (n, line[:60]))
            continue
        key, value = line.split(",", 1)
        if key in seen:
            problems.append("line %d repeats the key %s" % (n, key))
        seen.add(key)
        entries[key] = value
    return entries, problems


def placeholders(text):
    """The set of argument indexes a text uses ({{ and }} are literal braces)."""
    text = text.replace("{{", "").replace("}}", "")
    return sorted(set(int(m) for m in re.findall(r"\{(\d+)(?:,[^}:]*)?(?::[^}]*)?\}", text)))


def unbalanced_colour(text):
    """A text whose colour tags do not close as they open ("<color=green>A vs <color=green>B")."""
    depth = 0
    for m in re.finditer(r"<(/?)color(?:=[^>]*)?>", text, re.I):
        depth += -1 if m.group(1) else 1
        if depth < 0:
            return True
    return depth != 0


def check(root, code_keys, plurals=()):
    folder = os.path.join(root, "content", "languages")
    files = sorted(f for f in os.listdir(folder) if re.fullmatch(r"lang_\w+\.txt", f))
    langs = {}
    bad = False
    for f in files:
        with open(os.path.join(folder, f), encoding="utf-8", errors="replace") as h:
            entries, problems = parse_language(h.read())
        langs[f] = entries
        for p in problems:
            print("%s: %s" % (f, p))
            bad = True
    english = langs.get("lang_en.txt")
    if english is None:
        print("lang_en.txt is missing")
        return 1
    required = sorted(set(code_keys) | set(english))
    plural_keys = set()
    for f, entries in langs.items():
        forms = PLURAL_FORMS.get(re.fullmatch(r"lang_(\w+)\.txt", f).group(1), DEFAULT_PLURAL_FORMS)
        needed = required + ["%s.%s" % (base, form) for base in sorted(plurals) for form in forms]
        plural_keys.update("%s.%s" % (base, form) for base in plurals for form in forms)
        missing = [k for k in sorted(set(needed)) if k not in entries]
        for k in missing:
            print("%s: missing %s" % (f, k))
        bad = bad or bool(missing)
        for k, v in entries.items():
            if unbalanced_colour(v):
                print("%s: %s opens and closes its colour tags unevenly: %s" % (f, k, v))
                bad = True
        if f == "lang_en.txt":
            continue
        for k, v in entries.items():
            extra = next((a for fam, a in EXTRA_ARGS.items() if k.startswith(fam + ".")), set())
            if extra and k in english and set(placeholders(v)) <= set(placeholders(english[k])) | extra:
                continue
            if k in english and placeholders(v) != placeholders(english[k]):
                print("%s: %s has placeholders %s, English has %s" % (f, k, placeholders(v), placeholders(english[k])))
                bad = True
        extra = [k for k in entries if k not in english and k not in plural_keys]
        for k in extra:
            print("%s: note: %s is not in lang_en.txt" % (f, k), file=sys.stderr)
    for f in ("lang_%s.txt" % c for c in ("en", "es", "pt", "fr", "de", "ru")):
        if f not in langs:
            print("%s: the file is missing" % f)
            bad = True
    return 1 if bad else 0


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--root", default=os.path.dirname(here))
    ap.add_argument("--where", action="store_true")
    ap.add_argument("--unused", action="store_true")
    ap.add_argument("--check", action="store_true")
    a = ap.parse_args()
    finder = Finder(a.root).scan()
    for w in finder.warnings:
        print("warning: " + w, file=sys.stderr)
    if a.check:
        return check(a.root, finder.keys, finder.plurals)
    if a.unused:
        with open(os.path.join(a.root, "content/languages/lang_en.txt"), encoding="utf-8") as h:
            english, _ = parse_language(h.read())
        for k in english:
            if k not in finder.keys:
                print(k)
        return 0
    for k in sorted(finder.keys):
        print("%s\t%s" % (k, " ".join(sorted(finder.keys[k]))) if a.where else k)
    return 0


if __name__ == "__main__":
    sys.exit(main())
