// The activity log as a teacher reads it: plain text for the terminal, CSV for a spreadsheet
// (one row per record) and JSON for other programs. No control byte of the log comes out raw.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "report/activity_log.h"

namespace coursh {

enum class ReportFormat { Text, Csv, Json };

// "text", "csv" or "json"; nothing for any other name.
std::optional<ReportFormat> reportFormatNamed(std::string_view name);

std::string textReport(const ActivityLog& log, std::string_view logName);
std::string csvReport(const ActivityLog& log);
std::string jsonReport(const ActivityLog& log, std::string_view logName);

}  // namespace coursh
