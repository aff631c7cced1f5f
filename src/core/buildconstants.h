// The constants this build is made for. The tax year and everything that
// follows from it live here and nowhere else; ProgramValues is filled from them.
#pragma once

#include <cstdint>

namespace ovaft::build {

inline constexpr int kTaxYear = 2021;
inline constexpr const char* kVersionText = "Version 21.04";
inline constexpr const char* kDatabaseVersion = "21.0.0";
inline constexpr const char* kDatabaseName = "ROVUZEDI1";
inline constexpr const char* kPriorYearDatabaseName = "DEDEZUZI0";
inline constexpr const char* kTitleText = "O&V After-the-fact Payroll for Tax Year ";
inline constexpr int kTitleGapBlanks = 57;

// The runtime library this program is built for: its generation must match
// exactly, its release must be at least this one (high half minor, low half build).
inline constexpr std::int32_t kRuntimeGeneration = 11;
inline constexpr std::uint32_t kRuntimeRelease = 0x01D70000u;

// Tax constants as exact decimal texts (parsed into Money and Rate).
inline constexpr const char* kFutaRate = "0.006";
inline constexpr const char* kFutaWageBase = "7000.00";
inline constexpr const char* kEmployerSocialSecurityRate = "0.062";
inline constexpr const char* kEmployeeSocialSecurityRate = "0.062";
inline constexpr const char* kNextYearQ1EmployeeSocialSecurityRate = "0.062";
inline constexpr const char* kSocialSecurityWageBase = "142800.00";
inline constexpr const char* kNextYearSocialSecurityWageBase = "147000.00";
inline constexpr const char* kMedicareRate = "0.0145";
// Massachusetts Workforce Training Fund contribution rate (0.056 %).
inline constexpr const char* kWorkforceTrainingFundRate = "0.00056";

}  // namespace ovaft::build
