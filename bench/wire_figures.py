#!/usr/bin/python3
# Matches the phases printed by telvane-bench-wire with the write stamps of the program and
# the read stamps of telvane-sim (bench/WireStamp), and prints the frame gaps of each phase as
# errors against its interval: min / median / p99 / max, and the early gaps.
import sys


def frames(path):
    """(time, frame bytes) of each frame, cut from the stamped chunks at SOH ... EOT + 1."""
    out, partial = [], b""
    for line in open(path):
        seconds, data = line.split()
        for byte in bytes.fromhex(data):
            if not partial and byte != 1:
                continue
            partial += bytes([byte])
            # The frame ends with the check character after its first EOT.
            if len(partial) >= 2 and partial[-2] == 4 and partial.index(4) == len(partial) - 2:
                out.append((float(seconds), partial))
                partial = b""
    return out


def errors_of(times, interval):
    return sorted((b - a) * 1000 - interval for a, b in zip(times, times[1:]))


def quantile(errors, q):
    return errors[min(len(errors) - 1, int(q * (len(errors) - 1) + 0.5))]


def figures(errors):
    if not errors:
        return "no gaps"
    p = lambda q: quantile(errors, q)
    early = sum(1 for e in errors if e < 0)
    early_half = sum(1 for e in errors if e < -0.5)
    return (f"{len(errors):4d} gaps  {errors[0]:+7.2f} / {p(0.5):+6.2f} / {p(0.99):+7.2f} / {errors[-1]:+7.2f}"
            f"  early {early} ({early_half} by more than 0.5 ms)")


def against_floor(program, bare):
    """The program's median error less the bare thread's, and its p99 error over the bare's."""
    if not program or not bare:
        return "no figures to compare"
    median = quantile(program, 0.5) - quantile(bare, 0.5)
    p99, floor = quantile(program, 0.99), quantile(bare, 0.99)
    ratio = f"{p99 / floor:.2f}x" if floor > 0 else "n/a (the floor's p99 error is not above 0)"
    return f"median {median:+.2f} ms, p99 {ratio} the bare thread's"


def main(phases_path, near_path, far_path, label):
    near, far = frames(near_path), frames(far_path)
    seen = {}
    print(f"== {label}: gap error ms min / median / p99 / max, at write() and at the far end")
    for line in open(phases_path):
        if not line.startswith("phase "):
            continue
        parts = line.split()
        name, interval, start, end = parts[1], int(parts[2]), float(parts[3]), float(parts[4])
        probe = " ".join(parts[5:])
        if name == "scan":
            print(f"{name:9s} (setup)  {probe}")
            continue
        keep = (lambda f: b"121203" in f) if name.startswith("echo") else (lambda f: True)
        for where, stamps in (("write", near), ("far end", far)):
            times = [t for t, f in stamps if start <= t <= end and keep(f)]
            errors = errors_of(times, interval)
            seen[(name, interval, where)] = errors
            print(f"{name:9s} {interval:5d} ms {where:8s} {figures(errors)}")
            if name == "echo-bare" and ("echo", interval, where) in seen:
                program = seen[("echo", interval, where)]
                print(f"{'':9s} {'':8s} {where:8s} program against the bare thread: {against_floor(program, errors)}")
        if probe:
            print(f"{'':9s} {'':8s} {probe}")


if __name__ == "__main__":
    main(*sys.argv[1:5])
