# Replay reading benchmark (not a test): bench/run_replay_bench.sh BUILD_DIR
# measures the peak memory and time of --replay --fast on records of growing size.
