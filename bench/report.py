#!/usr/bin/env python3
"""Prints the rows of one benchmark from hyperfine's JSON export: per command,
the mean and median wall time and the CPU time (user + system), each with its
ratio to the baseline command.

usage: report.py RESULT_JSON BASELINE_COMMAND"""
import json
import sys

path, baseline = sys.argv[1:3]
results = {r["command"]: r for r in json.load(open(path))["results"]}
cpu = lambda r: r["user"] + r["system"]
base = results[baseline]
for name, r in results.items():
    print(f"{name:9s} wall mean {r['mean']*1e3:8.2f} ms  median {r['median']*1e3:8.2f} ms  "
          f"ratio {r['mean']/base['mean']:5.2f}x   cpu {cpu(r)*1e3:7.2f} ms  ratio {cpu(r)/cpu(base):5.2f}x")
