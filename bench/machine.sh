# Sourced by the benchmarks: the line each begins its report with, since every figure depends
# on when it was taken and on what else the machine was doing.
kx_machine() {
  echo "$(date -u '+%Y-%m-%d %H:%M UTC'); $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
}
