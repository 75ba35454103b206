#!/usr/bin/env bash
# Usage: engine_under_qemu.sh ENGINE_PROBE
# Runs the engine probe natively and under qemu-x86_64 as a processor without
# AVX (qemu64: the portable path, and the vector paths' blocks on the scalar
# lane sweep) and as one with AVX2 but no AVX-512 (max: the AVX2 path), and
# checks that every run counts the same draws.
set -euo pipefail
probe=$1
if ! command -v qemu-x86_64 >/dev/null; then
  echo "qemu-x86_64 missing (Debian package qemu-user): skipped"
  exit 77
fi
args=(7 100000)
reference=$(LOTTO_ENGINE=portable "$probe" "${args[@]}" | grep -v '^engine ')
native=$("$probe" "${args[@]}")
echo "native: $(head -1 <<<"$native")"
if [[ $(grep -v '^engine ' <<<"$native") != "$reference" ]]; then
  echo "the native run counts otherwise than the portable path"
  exit 1
fi
failed=0
for run in qemu64:portable max:avx2 "qemu64:blocks on the scalar lane sweep"; do
  cpu=${run%%:*} expected=${run#*:}
  extra=()
  [[ $expected == blocks* ]] && extra=(blocks)
  if ! out=$(qemu-x86_64 -cpu "$cpu" "$probe" "${args[@]}" "${extra[@]}"); then
    echo "qemu -cpu $cpu: the probe failed (an instruction this processor lacks?)"
    failed=1
    continue
  fi
  engine=$(sed -n 's/^engine //p' <<<"$out")
  echo "qemu -cpu $cpu: engine $engine"
  if [[ $engine != "$expected" ]]; then
    echo "  expected the $expected path"
    failed=1
  fi
  if [[ $(grep -v '^engine ' <<<"$out") != "$reference" ]]; then
    echo "  counts differ from the native run:"
    diff <(echo "$reference") <(grep -v '^engine ' <<<"$out") || true
    failed=1
  fi
done
# A path the processor lacks is refused in one line, with exit code 2.
set +e
error=$(LOTTO_ENGINE=avx512 qemu-x86_64 -cpu max "$probe" "${args[@]}" 2>&1 >/dev/null)
status=$?
set -e
echo "qemu -cpu max, LOTTO_ENGINE=avx512: exit $status: $error"
if [[ $status != 2 || $(wc -l <<<"$error") != 1 ]]; then
  echo "  expected exit code 2 and one line"
  failed=1
fi
exit $failed
