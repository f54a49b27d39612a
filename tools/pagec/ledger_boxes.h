// The boxes of facts the ledger knows, written from it so that they follow it from issue to issue: a group's
// "FROM THE LEDGER" box and the ledger's numbers at a glance.
#pragma once

#include <string>
#include <vector>

#include "ledger.h"

// The month, year and all-time charts, in that order.
using Charts = std::vector<ChartRow>[3];

// A group's box: since when it is in the ledger, its release before the month, what it mostly
// releases, its places and movements in the three charts and its all-time total. Empty, with problem set, when
// the ledger holds no release of the group.
std::vector<std::string> GroupLedgerLines(const Ledger& ledger, const Rules& rules, const Charts& charts,
                                          const std::string& group, std::string& problem);
// The ledger's releases, accepted and rejected, its groups, its releases of each kind and in each year, and
// its busiest month.
std::vector<std::string> LedgerNumbersLines(const Ledger& ledger, const Rules& rules);
// The month day by day: every release with its group, title and kind, rejected ones marked.
std::vector<std::string> MonthReleasesLines(const Ledger& ledger, const Rules& rules);
// The month kind by kind, with its rejections, and the points it scored.
std::vector<std::string> MonthNumbersLines(const Ledger& ledger, const Rules& rules);
