#pragma once

#include "vector/TWKKernelClass.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

/** Google Benchmark's console output, followed by tables with one column per
    kernel class. The derived reporter says which runs go into its tables and
    as what (figureOf) and prints them in Finalize; with repetitions the
    median stands for a class, otherwise the one measurement does. */
template <typename Row>
class KernelClassTableReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns (runs);
        for (const Run& run : runs)
        {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.error_occurred || (run.run_type != Run::RT_Iteration && ! median))
                continue;
            Row row {};
            std::string kernelClass;
            double value = 0.0;
            if (! figureOf (run, row, kernelClass, value))
                continue;
            if (figures.count (row) == 0)
                rowsInOrder.push_back (row);
            if (median || figures[row].count (kernelClass) == 0)
                figures[row][kernelClass] = value;
        }
    }

protected:
    /** The row, the kernel class's printable name and the figure of a run;
        false for a run the tables leave out. */
    virtual bool figureOf (const Run& run, Row& row, std::string& kernelClass, double& value) const = 0;

    /** A class's figure in a row; none where the class did not run it. */
    std::optional<double> figure (const Row& row, TWKKernelClass kernelClass) const
    {
        const auto inRow = figures.find (row);
        if (inRow == figures.end())
            return std::nullopt;
        const auto found = inRow->second.find (vTWK_kernelClassName (kernelClass));
        if (found == inRow->second.end())
            return std::nullopt;
        return found->second;
    }

    /** The kernel classes' names as column heads, all but `except`; ends the line. */
    static void printClassHeads (TWKKernelClass except = TWKKernelClass::none)
    {
        for (TWKKernelClass kernelClass : kAllKernelClasses)
            if (kernelClass != except)
                std::printf (" %11s", vTWK_kernelClassName (kernelClass));
        std::printf ("\n");
    }

    /** One cell per kernel class but `except`: cell (class) printed with
        `format` (11 characters wide), or "-" where it gives nothing; ends the
        line. */
    template <typename Cell>
    static void printCells (Cell cell, const char* format, TWKKernelClass except = TWKKernelClass::none)
    {
        for (TWKKernelClass kernelClass : kAllKernelClasses)
        {
            if (kernelClass == except)
                continue;
            if (const std::optional<double> value = cell (kernelClass))
                std::printf (format, *value);
            else
                std::printf (" %11s", "-");
        }
        std::printf ("\n");
    }

    std::vector<Row> rowsInOrder;                         // in the order they first ran
    std::map<Row, std::map<std::string, double>> figures; // by row, then by class name
};
