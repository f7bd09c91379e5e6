#pragma once
// Side-by-side comparison for the benchmark programs: benchmarks registered as
// "<case>/ours" and "<case>/theirs" run in one process, and after the usual
// table a ratio per case is printed (ours time / theirs time; below 1 is ours faster).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace bench
{

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
        {
            // With repetitions the median stands for the case, or the minimum
            // where the benchmark computes one (on a busy machine the other
            // runs only ever add time); without, the one run.
            const bool minimum = run.run_type == Run::RT_Aggregate && run.aggregate_name == "min";
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.error_occurred || (run.run_type != Run::RT_Iteration && !median && !minimum))
            {
                continue;
            }
            if (!median && !minimum && run.repetitions > 1)
            {
                continue;
            }
            const std::string name = run.run_name.function_name;
            const size_t slash = name.find('/');
            if (slash == std::string::npos)
            {
                continue;
            }
            const std::string caseName = name.substr(0, slash);
            const std::string side = name.substr(slash + 1, name.find('/', slash + 1) - slash - 1);
            const double seconds = run.GetAdjustedRealTime();
            const std::string key = side + "/" + caseName;
            if (median && minimumTaken.count(key) != 0)
            {
                continue;
            }
            if (minimum)
            {
                minimumTaken.insert(key);
            }
            if (side == "ours")
            {
                ours[caseName] = seconds;
            }
            else if (side == "theirs")
            {
                theirs[caseName] = seconds;
            }
        }
    }

    // The time measured for our side of a case.
    bool OursSeconds(const std::string& caseName, double& seconds) const
    {
        const auto found = ours.find(caseName);
        if (found == ours.end())
        {
            return false;
        }
        seconds = found->second;
        return true;
    }

    void PrintRatios() const
    {
        std::printf("\n%-40s %12s\n", "case", "ours/theirs");
        for (const auto& [caseName, oursTime] : ours)
        {
            const auto other = theirs.find(caseName);
            if (other == theirs.end() || other->second <= 0.0)
            {
                continue;
            }
            std::printf("%-40s %12.3f\n", caseName.c_str(), oursTime / other->second);
        }
    }

private:
    std::map<std::string, double> ours;
    std::map<std::string, double> theirs;
    std::set<std::string>         minimumTaken;
};

// The "min" statistic of repeated runs: on a shared machine the other runs
// only ever add time.
inline double Fastest(const std::vector<double>& times)
{
    return *std::min_element(times.begin(), times.end());
}

inline int RunComparisons(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench

#define ORRELUNE_BENCH_MAIN() \
    int main(int argc, char** argv) { return bench::RunComparisons(argc, argv); }
