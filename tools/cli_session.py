#!/usr/bin/env python3
"""Drive ringcraft-cli from a script: send commands, print what each screen shows.

  tools/cli_session.py BUILD/src/cli/ringcraft-cli --data-dir DIR --clock 2027-01-04T10:00:00 < commands.jsonl

Each input line is a command object; `{"cmd":"look"}` replies are printed as the visible controls."""
import json
import subprocess
import sys


def main():
    proc = subprocess.Popen(sys.argv[1:], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True, bufsize=1)
    for line in sys.stdin:
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        proc.stdin.write(line + "\n")
        proc.stdin.flush()
        reply = json.loads(proc.stdout.readline())
        cmd = json.loads(line).get("cmd")
        if cmd == "look":
            shown = [f'{c["id"]}={c["text"]!r}' for c in reply.get("controls", []) if c["visible"]]
            print("SCREENS", reply.get("screens"))
            for s in shown:
                print("   ", s[:160])
            for d in reply.get("dialogs", []):
                print("  DIALOG", d.get("kind"), repr(d.get("message", ""))[:200],
                      [c["id"] for c in d.get("controls", []) if c.get("visible")])
        else:
            print(">", line, "->", json.dumps(reply)[:300])
        if cmd == "quit":
            break
    proc.wait(timeout=10)


if __name__ == "__main__":
    main()
