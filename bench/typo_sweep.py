#!/usr/bin/env python3
"""Misspells every word of a project's inputs, one file and one word per run, and sorts the runs
by what the user is told.

Every distinct word of every input file is misspelt in turn in a copy of the project: each of
its occurrences in that file gets its last letter replaced ("corn" becomes "corx", a word ending
in x ends in y), so that the word keeps its length and no field width cuts the change away.
Numbers are left alone, and so are the title (the first line of every file) and the column
headings: a line of three or more words and no number that a line holding a number and more
than one value follows. A run that
  - ends on a signal or the time limit: "crash", which no run may do;
  - stops (non-zero status, no "success.fin"): "stop";
  - completes with every table as the whole project writes them: "same" (the word is a label);
  - completes with tables that differ only where they print the word (an object's name, a
    table's file name), read back as written: "printed", a label the tables carry;
  - completes with changed tables and a new line of "diagnostics.out" that names the file:
    "noted";
  - completes with changed tables and no such line: "silent", the case no run may have, save
    the output requests of "print.prt" and "object.prt", whose words choose the tables.
Tables are every file the run writes except the message logs ("diagnostics.out",
"simulation.out", "success.fin", the console), compared with the run clock and date aside.

    bench/typo_sweep.py <plov binary> <output folder> [project folder] [--jobs N]

The project defaults to examples/basic. The output folder receives "runs.txt" (one line per run:
file, word, outcome, and for a stop the message's first line that names a file), the folders of
the "silent" and "crash" runs, and the counts, printed at the end; every run works in a
temporary folder of its own.
"""
import argparse
import concurrent.futures
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile

NUMBER = re.compile(r"^([0-9]+\*)?[-+]?([0-9]+\.?[0-9]*|\.[0-9]+)([eEdD][-+]?[0-9]+)?,?$")
LOGS = {"diagnostics.out", "simulation.out", "success.fin", "console.out"}
CLOCK = re.compile(rb"Time  *[0-9]*: *[0-9]*: *[0-9]*")
DATE = re.compile(rb"[0-9]*/[0-9]*/[0-9]{4} Time")


def is_number(word):
    return NUMBER.match(word) is not None


def heading_lines(lines):
    """Line indices that are labels: the title and the column headings."""
    skip = {0}
    for i, line in enumerate(lines):
        words = line.split()
        if i == 0 or len(words) < 3 or any(is_number(w) for w in words):
            continue
        j = i + 1
        while j < len(lines) and not lines[j].split():
            j += 1
        after = lines[j].split() if j < len(lines) else []
        if len(after) > 1 and any(is_number(w) for w in after):
            skip.add(i)
    return skip


def words_of(path):
    """The distinct words of the file's data lines, in order of appearance."""
    with open(path, encoding="latin-1") as f:
        lines = f.read().split("\n")
    skip = heading_lines(lines)
    seen = []
    for i, line in enumerate(lines):
        if i in skip:
            continue
        for w in line.split():
            if not is_number(w) and w not in seen:
                seen.append(w)
    return seen


def misspelt(word):
    return word[:-1] + ("y" if word[-1] == "x" else "x")


def misspell(path, word):
    """Replaces each occurrence of `word` (a whole blank-separated token) on the data lines."""
    with open(path, encoding="latin-1") as f:
        lines = f.read().split("\n")
    skip = heading_lines(lines)
    token = re.compile(r"(?<!\S)" + re.escape(word) + r"(?!\S)")
    for i, line in enumerate(lines):
        if i not in skip:
            lines[i] = token.sub(misspelt(word), line)
    with open(path, "w", encoding="latin-1") as f:
        f.write("\n".join(lines))


def table_digests(folder, inputs, back=None):
    """Digest of every table the run wrote (its text with the run clock aside), by file name;
    with `back` (misspelt, original), the misspelt word is read as the original in the names and
    texts of the tables."""
    out = {}
    for dirpath, _, files in os.walk(folder):
        for name in files:
            rel = os.path.relpath(os.path.join(dirpath, name), folder)
            if name in LOGS or rel in inputs:
                continue
            with open(os.path.join(dirpath, name), "rb") as f:
                text = DATE.sub(b"D Time", CLOCK.sub(b"Time T", f.read()))
            if back:
                text = text.replace(back[0].encode("latin-1"), back[1].encode("latin-1"))
                rel = rel.replace(back[0], back[1])
            out[rel] = hashlib.sha1(text).hexdigest()
    return out


def run_plov(binary, folder):
    with open(os.path.join(folder, "console.out"), "wb") as console:
        try:
            return subprocess.run([binary], cwd=folder, stdout=console, stderr=subprocess.STDOUT,
                                  timeout=600).returncode
        except subprocess.TimeoutExpired:
            return 124


def read_lines(path):
    try:
        with open(path, encoding="latin-1") as f:
            return f.read().splitlines()
    except OSError:
        return []


def one_run(args, project, inputs, base_tables, base_diag, out, file, word):
    folder = tempfile.mkdtemp(prefix="run.", dir=out)
    shutil.copytree(project, folder, dirs_exist_ok=True)
    misspell(os.path.join(folder, file), word)
    status = run_plov(args.plov, folder)
    message = ""
    if status >= 124 or status < 0:
        outcome = "crash"
    elif status != 0 or not os.path.exists(os.path.join(folder, "success.fin")):
        outcome = "stop"
        console = read_lines(os.path.join(folder, "console.out"))
        named = [l.strip() for l in console if file in l] or [l.strip() for l in console if l.strip()][-1:]
        message = named[0] if named else ""
    elif table_digests(folder, inputs) == base_tables:
        outcome = "same"
    elif len(word) >= 3 and table_digests(folder, inputs, (misspelt(word), word)) == base_tables:
        outcome = "printed"
    else:
        new = set(read_lines(os.path.join(folder, "diagnostics.out"))) - base_diag
        named = [l.strip() for l in new if file in l]
        outcome = "noted" if named else "silent"
        message = named[0] if named else ""
    if outcome in ("silent", "crash"):
        keep = os.path.join(out, "%s-%s-%s" % (outcome, file, misspelt(word).replace("/", "_")))
        shutil.rmtree(keep, ignore_errors=True)
        os.rename(folder, keep)
    else:
        shutil.rmtree(folder)
    return file, word, outcome, message


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("plov")
    p.add_argument("out")
    p.add_argument("project", nargs="?", default=os.path.join(root, "examples", "basic"))
    p.add_argument("--jobs", type=int, default=8)
    args = p.parse_args()
    args.plov = os.path.abspath(args.plov)
    project = os.path.abspath(args.project)
    out = os.path.abspath(args.out)
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)

    inputs = {f for f in os.listdir(project) if os.path.isfile(os.path.join(project, f))}
    base = os.path.join(out, "baseline")
    shutil.copytree(project, base)
    if run_plov(args.plov, base) != 0 or not os.path.exists(os.path.join(base, "success.fin")):
        sys.exit("the whole project does not run")
    base_tables = table_digests(base, inputs)
    base_diag = set(read_lines(os.path.join(base, "diagnostics.out")))

    files = [f for f in sorted(inputs) if f != "README.md" and not f.startswith(".")]
    cases = [(f, w) for f in files for w in words_of(os.path.join(project, f))]
    results = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        jobs = [pool.submit(one_run, args, project, inputs, base_tables, base_diag, out, f, w) for f, w in cases]
        for j in concurrent.futures.as_completed(jobs):
            results.append(j.result())
    results.sort()
    with open(os.path.join(out, "runs.txt"), "w") as f:
        for file, word, outcome, message in results:
            f.write("%s %s %s%s\n" % (file, word, outcome, "  " + message if message else ""))
    counts = {k: sum(1 for r in results if r[2] == k) for k in ("stop", "noted", "same", "printed", "silent", "crash")}
    print("%d runs: %s" % (len(results), ", ".join("%d %s" % (n, k) for k, n in counts.items())))
    for file, word, outcome, _ in results:
        if outcome in ("silent", "crash"):
            print("  %s: %s %s" % (outcome, file, word))


if __name__ == "__main__":
    main()
