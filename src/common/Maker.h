#pragma once

// Who makes Tallyvane and where to reach them. The addresses are placeholders on a domain that
// nobody owns (example.org is reserved for documentation); a real release sets its own here.
namespace tv::maker {

inline constexpr char Name[] = "Corvandel";
inline constexpr char Email[] = "support@tallyvane.example.org";
// No trailing "/": the paths below are appended to it.
inline constexpr char WebSite[] = "https://www.tallyvane.example.org";

// Paths on the web site.
inline constexpr char ProductPagePath[] = "/tallyvane";
inline constexpr char LatestVersionPath[] = "/latestversion.asp?product=Tallyvane";
inline constexpr char DownloadPath[] = "/tallyvane/download.asp";
inline constexpr char BetaDownloadPath[] = "/downloads_beta.asp";
inline constexpr char QuestionsPath[] = "/tallyvane/faqs.asp";

} // namespace tv::maker
