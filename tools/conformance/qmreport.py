"""Runs qmcheck on one document and reads the errors of its JSON report."""
import json
import os
import subprocess


def reported_errors(qmcheck, cfg, path, options, timeout):
    """(line, message) of every error qmcheck reports for the document, in report order, and
    None; or None and a failure text."""
    command = [qmcheck] + options + ["-j", "-h"]
    if cfg:
        command += ["--cfg", cfg]
    command.append(path)
    try:
        run = subprocess.run(command, capture_output=True, timeout=timeout,
                             env=dict(os.environ, LC_ALL="C.UTF-8"))
    except subprocess.TimeoutExpired:
        return None, "timed out"
    if run.returncode < 0:
        return None, "ended by signal %d" % -run.returncode
    try:
        report = json.loads(run.stdout.decode("utf-8", "replace"))
    except ValueError:
        return None, "no JSON report (exit %d): %s" % (run.returncode,
                                                       run.stderr.decode("utf-8", "replace")[:200])
    return [(m.get("linenumber"), m.get("message", "")) for m in report.get("messages", [])
            if m.get("messagetype") == "ERROR"], None
