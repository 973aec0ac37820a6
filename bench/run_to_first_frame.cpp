// Starts each program given on the command line in turn, round after round,
// and reads the processor time (user + system) that each child used until it
// ended, from wait4. With the first-frame hook linked in, a child ends right
// after its first complete frame. Prints the median of each program and the
// median of the per-round ratios of the last program (the one measured) to
// each of the others (its yardsticks).
//
// Usage: run_to_first_frame ROUNDS WARMUP PROGRAM...

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Processor seconds of one run; a negative value when the child failed.
double RunOnce(const char* program) {
  const pid_t child = fork();
  if (child == 0) {
    execl(program, program, static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child) return -1;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s ROUNDS WARMUP PROGRAM...\n", argv[0]);
    return 2;
  }
  const int rounds = std::atoi(argv[1]);
  const int warmup = std::atoi(argv[2]);
  const int programs = argc - 3;
  if (rounds < 1 || warmup < 0) {
    std::fprintf(stderr, "ROUNDS must be at least 1 and WARMUP at least 0\n");
    return 2;
  }
  std::vector<std::vector<double>> times(programs);
  for (int round = -warmup; round < rounds; ++round) {
    for (int p = 0; p < programs; ++p) {
      const double t = RunOnce(argv[3 + p]);
      if (t < 0) {
        std::fprintf(stderr, "%s did not end normally\n", argv[3 + p]);
        return 1;
      }
      if (round >= 0) times[p].push_back(t);
    }
  }
  const auto name = [](const char* path) {
    const std::string text(path);
    return text.substr(text.rfind('/') + 1);
  };
  std::printf("%d rounds after %d warm-up, processor time (user + system) to the first frame:\n",
              rounds, warmup);
  for (int p = 0; p < programs; ++p) {
    std::printf("  %-24s median %7.1f ms   min %7.1f ms\n", name(argv[3 + p]).c_str(),
                1000 * Median(times[p]),
                1000 * *std::min_element(times[p].begin(), times[p].end()));
  }
  const int measured = programs - 1;
  for (int p = 0; p < measured; ++p) {
    std::vector<double> ratios;
    for (int r = 0; r < rounds; ++r) ratios.push_back(times[measured][r] / times[p][r]);
    std::printf("  %s to %s: median paired ratio %.3f\n", name(argv[3 + measured]).c_str(),
                name(argv[3 + p]).c_str(), Median(ratios));
  }
  return 0;
}
