#!/usr/bin/env python3
"""Drive ringcraft-cli from a script: send commands, print what each screen shows.

  tools/cli_session.py [--check] [--quiet] BUILD/src/cli/ringcraft-cli --data-dir DIR --clock 2027-01-04T10:00:00 < commands.jsonl

Each input line is a command object (lines starting with "#" are comments); `{"cmd":"look"}` replies are
printed as the visible controls.

A script need not know the ids that depend on the content (which boxers a pack deals, an event's id): a
press or type may name the control by the start of its id instead,
  {"cmd":"press","idStartsWith":"bookFight.boxer."}
which presses the first visible, enabled control that takes a press (a button, toggle or list row) whose id
starts so: the top dialog's first, then the screens', in the order a look just before lists them.

A line with "ifShown":true is skipped when its control is not on screen (a dialog that only some outcomes
bring, such as an objective completed by a win).

{"expect": {...}} looks and holds the look to what it names (a failed expectation ends the session with
status 1 under --check): "screens" lists screens that must be shown; "controls" maps a control id to fields
it must have, compared as a subset ({"value": {"lit": true}} asks for that key only; "*" asks for a
non-empty value of any kind).

{"sleep":1} waits a second of real time and sends nothing: with --clock the game's time stands still, but a
real cloud service (--cloud) answers in real time; an advance after it runs the answers that came.

--check  ends with exit status 1 at the first reply that is not ok (or when the program stops answering),
         printing the command and the reply on stderr.
--quiet  prints nothing but what --check reports."""
import json
import subprocess
import sys
import time


# The kinds of control each command acts on (a boxer's row also holds its picture and texts).
TAKES = {"press": ("button", "toggle", "listrow"), "type": ("input",), "set": ("slider",)}


class SessionError(Exception):
    pass


def exchange(proc, command):
    proc.stdin.write(json.dumps(command) + "\n")
    proc.stdin.flush()
    line = proc.stdout.readline()
    if not line:
        raise SessionError("the program stopped answering")
    return json.loads(line)


def resolve(proc, command):
    """Turns an idStartsWith into the id of the first matching control on screen."""
    prefix = command.pop("idStartsWith", None)
    if prefix is None:
        return command
    look = exchange(proc, {"cmd": "look"})
    dialogs = look.get("dialogs") or []
    controls = (dialogs[-1].get("controls", []) if dialogs else []) + look.get("controls", [])
    kinds = TAKES.get(command.get("cmd"), ())
    for c in controls:
        if c.get("visible") and c.get("enabled", True) and c.get("kind") in kinds and c["id"].startswith(prefix):
            command["id"] = c["id"]
            return command
    command["id"] = prefix + "?"  # the driver answers that no such control is on screen
    return command


def is_shown(proc, control_id):
    look = exchange(proc, {"cmd": "look"})
    dialogs = look.get("dialogs") or []
    controls = (dialogs[-1].get("controls", []) if dialogs else []) + look.get("controls", [])
    return any(c["id"] == control_id and c.get("visible") for c in controls)


def matches(want, have):
    """Whether `have` holds everything `want` names ("*": present and not empty)."""
    if want == "*":
        return have not in (None, "", [], {})
    if isinstance(want, dict):
        return isinstance(have, dict) and all(matches(v, have.get(k)) for k, v in want.items())
    return want == have


def unmet(look, expectation):
    """What of an expectation a look does not meet, as readable lines."""
    problems = []
    screens = look.get("screens") or []
    for screen in expectation.get("screens", []):
        if screen not in screens:
            problems.append(f"screen {screen} is not shown (shown: {screens})")
    dialogs = look.get("dialogs") or []
    controls = {c["id"]: c for c in (dialogs[-1].get("controls", []) if dialogs else []) + look.get("controls", [])}
    for cid, want in expectation.get("controls", {}).items():
        have = controls.get(cid)
        if have is None or not have.get("visible"):
            problems.append(f"control {cid} is not on screen")
        elif not matches(want, have):
            problems.append(f"control {cid}: wanted {json.dumps(want)}, found {json.dumps(have)[:300]}")
    return problems


def main():
    args = sys.argv[1:]
    check = quiet = False
    while args and args[0] in ("--check", "--quiet"):
        check |= args[0] == "--check"
        quiet |= args[0] == "--quiet"
        args.pop(0)
    if not args:
        print(__doc__, file=sys.stderr)
        return 2
    out = (lambda *a: None) if quiet else print
    proc = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True, bufsize=1)
    status = 0
    number = 0
    try:
        for line in sys.stdin:
            number += 1
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            command = json.loads(line)
            if "sleep" in command and "cmd" not in command:
                time.sleep(min(float(command["sleep"]), 30))  # real time, for a real cloud service's answers
                continue
            if "expect" in command and "cmd" not in command:
                problems = unmet(exchange(proc, {"cmd": "look"}), command["expect"])
                for p in problems:
                    out("  EXPECTED", p)
                if problems and check:
                    for p in problems:
                        print(f"line {number}: {p}", file=sys.stderr)
                    status = 1
                    break
                continue
            optional = command.pop("ifShown", False)
            command = resolve(proc, command)
            if optional and not is_shown(proc, command.get("id", "")):
                out("  (not shown, skipped)", json.dumps(command))
                continue
            reply = exchange(proc, command)
            cmd = command.get("cmd")
            if cmd == "look":
                shown = [f'{c["id"]}={c["text"]!r}' for c in reply.get("controls", []) if c["visible"]]
                out("SCREENS", reply.get("screens"))
                for s in shown:
                    out("   ", s[:160])
                for d in reply.get("dialogs", []):
                    out("  DIALOG", d.get("kind"), repr(d.get("message", ""))[:200],
                        [c["id"] for c in d.get("controls", []) if c.get("visible")])
            else:
                out(">", json.dumps(command), "->", json.dumps(reply)[:300])
            if check and not reply.get("ok"):
                print(f"line {number}: {json.dumps(command)} -> {json.dumps(reply)[:500]}", file=sys.stderr)
                status = 1
                break
            if cmd == "quit":
                break
    except SessionError as e:
        print(f"line {number}: {e}", file=sys.stderr)
        status = 1 if check else 0
    finally:
        if proc.poll() is None:
            try:
                proc.stdin.close()
            except BrokenPipeError:
                pass
        try:
            proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
    if check and status == 0 and proc.returncode != 0:
        print(f"the program ended with status {proc.returncode}", file=sys.stderr)
        status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())
