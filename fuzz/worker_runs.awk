# The inputs the libFuzzer workers ran, from their logs: each worker's
# final count (-print_final_stats=1, printed at a finding too), else the
# count of its last status line. Prints the sum, then each worker's count.
#   awk -f fuzz/worker_runs.awk build/fuzz/logs/<target>/fuzz-*.log
BEGIN { for (count = 0; count + 1 < ARGC; ++count) logs[count + 1] = ARGV[count + 1] }
/^#[0-9]+[ \t]/ { last[FILENAME] = substr($1, 2) + 0 }
/^stat::number_of_executed_units:/ { final[FILENAME] = $2 + 0 }
END {
  sum = 0
  each = ""
  for (i = 1; i <= count; ++i) {
    log_name = logs[i]
    runs = log_name in final ? final[log_name] : last[log_name] + 0
    sum += runs
    each = each (i > 1 ? " " : "") runs
  }
  print sum, each
}
