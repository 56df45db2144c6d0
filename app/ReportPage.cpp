/*
 * Turns a finished balance report into two strings, an HTML page and a CSV text, without changing
 * the report or writing a file. For the page, each chart sets up a frame that maps level indices
 * and values to SVG coordinates, opens the drawing with the shared axes, appends its own shapes
 * and closes the element. Charts are laid out one per profile for each measure, in the same
 * profile order as the headings, because the two-column grid places cells purely by their order.
 * Tables with the exact figures follow the charts. The CSV walks the same profiles and levels but
 * writes raw numbers for other programs to read.
 */
#include "app/ReportPage.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include <fmt/format.h>

namespace app {

namespace {

constexpr int kChartWidth = 560;
constexpr int kChartHeight = 220;
// The margins hold the tick labels, title and level numbers. They leave a plot area of 560 - 44 -
// 12 = 504 by 220 - 28 - 30 = 162 units.
constexpr int kLeft = 44, kRight = 12, kTop = 28, kBottom = 30;

// Works in one pass over the input, so the ampersands it writes are not escaped again. Single
// quotes pass through unchanged: use the result as element text or inside double-quoted
// attributes.
std::string Escape(const std::string& s) {
    std::string out;
    for (const char c : s) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// A level is out of line as soon as it carries one reason. This one test decides the red bars,
// dots and table rows and the count in the page's introduction, so they agree.
bool Flagged(const LevelFigures& f) {
    return !f.flags.empty();
}

// A round top for the axis: 1, 2 or 5 times a power of ten, at least `v`.
double NiceTop(double v) {
    // The logarithm below needs a positive value. Returning 1 also keeps the axis top above zero,
    // which Frame::Y divides by, when a chart has nothing but zeros.
    if (v <= 0) return 1;
    // The power of ten at or below v. For v = 37 this is 10, and the steps 10 and 20 are too
    // small, so the axis ends at 50.
    const double p = std::pow(10.0, std::floor(std::log10(v)));
    for (const double m : {1.0, 2.0, 5.0, 10.0})
        if (m * p >= v) return m * p;
    // The last step in the loop normally reaches v; this covers floating-point rounding that
    // leaves it just short.
    return 10 * p;
}

// Maps level indices and values to SVG units for one chart. Both n and top must stay above zero,
// since X divides by one and Y by the other.
struct Frame {
    double top = 1;
    int n = 1;
    double plotW() const { return kChartWidth - kLeft - kRight; }
    double plotH() const { return kChartHeight - kTop - kBottom; }
    // The half centres a mark in its level's slot. With 10 levels a slot is 50.4 wide, so index 0
    // lands at 44 + 25.2 = 69.2.
    double X(double i) const { return kLeft + plotW() * (i + 0.5) / n; }
    // SVG's y grows downwards, hence the 1 minus: zero maps to 190 and top to 28. Values outside
    // the scale are clamped to its edge instead of being drawn over the title or labels.
    double Y(double v) const { return kTop + plotH() * (1 - std::clamp(v / top, 0.0, 1.0)); }
};

// Title, axis lines, the top and middle values, and the level numbers under the bars.
std::string Axes(const std::string& title, const Frame& f, const std::vector<LevelFigures>& levels,
                 const std::string& unit) {
    // Opens the svg element but leaves it open: the caller adds its shapes and must append the
    // closing tag.
    std::string s = fmt::format(R"(<svg class="chart" width="{}" height="{}" viewBox="0 0 {} {}">)"
                                "\n",
                                kChartWidth, kChartHeight, kChartWidth, kChartHeight);
    s += fmt::format(R"(<text x="{}" y="18" class="title">{}</text>)"
                     "\n",
                     kLeft, Escape(title));
    for (const double v : {f.top, f.top / 2}) {
        s += fmt::format(R"(<line x1="{}" y1="{:.1f}" x2="{}" y2="{:.1f}" class="grid"/>)", kLeft, f.Y(v),
                         kChartWidth - kRight, f.Y(v));
        // The 4 added to y lowers the text baseline so the label sits roughly level with its grid
        // line; the 4 taken from x keeps it clear of the plot.
        s += fmt::format(R"(<text x="{}" y="{:.1f}" class="tick" text-anchor="end">{:g}{}</text>)"
                         "\n",
                         kLeft - 4, f.Y(v) + 4, v, unit);
    }
    s += fmt::format(R"(<line x1="{}" y1="{:.1f}" x2="{}" y2="{:.1f}" class="axis"/>)"
                     "\n",
                     kLeft, f.Y(0), kChartWidth - kRight, f.Y(0));
    // Labels show each entry's own level number, while its place on the axis comes from its index
    // in the list.
    for (std::size_t i = 0; i < levels.size(); ++i)
        s += fmt::format(R"(<text x="{:.1f}" y="{}" class="tick" text-anchor="middle">{}</text>)", f.X(i),
                         kChartHeight - kBottom + 14, levels[i].level);
    return s + "\n";
}

// A top above zero fixes the scale, which makes charts of different profiles directly comparable;
// the default of 0 fits the scale to this list's largest value.
std::string BarChart(const std::string& title, const std::vector<LevelFigures>& levels,
                     const std::function<double(const LevelFigures&)>& value, const std::string& unit,
                     double top = 0) {
    // An empty list still counts as one slot, so the slot width is never divided by zero and the
    // chart comes out with axes alone.
    Frame f{.n = std::max<int>(1, static_cast<int>(levels.size()))};
    double most = 0;
    for (const LevelFigures& l : levels) most = std::max(most, value(l));
    f.top = top > 0 ? top : NiceTop(most);
    std::string s = Axes(title, f, levels, unit);
    // Bars take 70% of their slot and the rest is the gap: about 35.3 of 50.4 units with 10
    // levels.
    const double w = f.plotW() / f.n * 0.7;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const double v = value(levels[i]);
        const double y = f.Y(v);
        // A rect is placed by its top edge, so the height is the distance down to the zero line. A
        // value above a fixed top is drawn at full height, but the tooltip still gives the real
        // number.
        s += fmt::format(
            R"(<rect x="{:.1f}" y="{:.1f}" width="{:.1f}" height="{:.1f}" class="{}"><title>level {}: {:.2f}</title></rect>)"
            "\n",
            f.X(i) - w / 2, y, w, std::max(0.0, f.Y(0) - y), Flagged(levels[i]) ? "bar flag" : "bar",
            levels[i].level, v);
    }
    return s + "</svg>\n";
}

// A price that holds over a run of levels, drawn as a step a level wide.
std::string Steps(const Frame& f, const std::vector<LevelFigures>& levels,
                  const std::function<int(const LevelFigures&)>& price, const char* cls) {
    // Adds two points per level, its slot's left and right edge at the same height. One slot's
    // right edge is the next one's left edge, so a price change between neighbours shows as a
    // vertical step.
    std::string points;
    const double half = f.plotW() / f.n / 2;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const int p = price(levels[i]);
        // A price of zero or less means nothing to draw for that level. The line is not split
        // there: it runs straight from the last drawn point to the next one.
        if (p <= 0) continue;
        points += fmt::format("{:.1f},{:.1f} {:.1f},{:.1f} ", f.X(i) - half, f.Y(p), f.X(i) + half, f.Y(p));
    }
    // Without a single price there is no element at all, rather than a polyline with no points.
    if (points.empty()) return {};
    return fmt::format(R"(<polyline points="{}" class="{}"/>)"
                       "\n",
                       points, cls);
}

// Money on hand at each level's start, after buying, against the prices of the next weapon and the
// next skin on sale; what was bought is written over the level.
std::string MoneyChart(const std::vector<LevelFigures>& levels) {
    Frame f{.n = std::max<int>(1, static_cast<int>(levels.size()))};
    double most = 0;
    // The scale covers all three series, so neither price line is flattened against the top when
    // prices exceed the money on hand.
    for (const LevelFigures& l : levels)
        most = std::max(
            {most, l.moneyBefore, static_cast<double>(l.nextPrice), static_cast<double>(l.nextSkinPrice)});
    f.top = NiceTop(most);
    std::string s =
        Axes("Money after buying (line); next weapon (amber) and next skin (violet) prices", f, levels, "");
    s += Steps(
        f, levels, [](const LevelFigures& l) { return l.nextPrice; }, "price");
    s += Steps(
        f, levels, [](const LevelFigures& l) { return l.nextSkinPrice; }, "skinprice");
    std::string money;
    for (std::size_t i = 0; i < levels.size(); ++i)
        money += fmt::format("{:.1f},{:.1f} ", f.X(i), f.Y(levels[i].moneyBefore));
    s += fmt::format(R"(<polyline points="{}" class="money"/>)"
                     "\n",
                     money);
    // Dots and letters come after the lines because SVG paints later elements over earlier ones.
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const LevelFigures& l = levels[i];
        std::string bought;
        // The separator is chosen while the list is still empty or not, so it appears only between
        // items.
        for (const std::string& b : l.bought) bought += (bought.empty() ? "" : ", ") + b;
        s += fmt::format(
            R"(<circle cx="{:.1f}" cy="{:.1f}" r="3" class="{}"><title>level {}: {:.1f} money, weapon {}, {} skin(s){}{}</title></circle>)",
            f.X(i), f.Y(l.moneyBefore), Flagged(l) ? "dot flag" : "dot", l.level, l.moneyBefore, l.weapon,
            l.skinsOwned, bought.empty() ? "" : ", bought ", Escape(bought));
        // W for a weapon, S for a skin, one letter a purchase, over the level's mark.
        std::string marks;
        // Goes by the text's prefix: anything that does not start with "weapon" is marked as a
        // skin. Two weapons and a skin, in that order, give WWS.
        for (const std::string& b : l.bought) marks += b.starts_with("weapon") ? 'W' : 'S';
        if (!marks.empty())
            s += fmt::format(R"(<text x="{:.1f}" y="{:.1f}" class="buy" text-anchor="middle">{}</text>)",
                             f.X(i), f.Y(l.moneyBefore) - 6, marks);
    }
    return s + "\n</svg>\n";
}

// Builds one profile's heading and table, a row per level. The 16 header cells and the row's cells
// are matched only by position, so a column must be added, moved or removed in both, along with
// its argument.
std::string Table(const ProfileFigures& p) {
    std::string s = fmt::format(
        "<h3>{}</h3>\n<table>\n<tr><th>Level</th><th>Completion</th><th>Runs completed</th><th>Shots</th>"
        "<th>Time (s)</th><th>Most failures at</th><th>Tightest window</th><th>Gems per win</th>"
        "<th>Rewards claimed</th><th>Bought</th><th>Money</th><th>Weapon</th><th>Next weapon</th>"
        "<th>Skins</th><th>Next skin</th><th>Out of line</th></tr>\n",
        Escape(std::string(p.profile.name)));
    for (const LevelFigures& l : p.levels) {
        std::string flags, bought;
        // Each piece is escaped as it is joined, because the row below inserts these strings as
        // they are.
        for (const std::string& why : l.flags) flags += (flags.empty() ? "" : "; ") + Escape(why);
        for (const std::string& b : l.bought) bought += (bought.empty() ? "" : ", ") + Escape(b);
        const std::string failAt = l.topFailCount > 0
                                       ? fmt::format("station {} ({}x)", l.topFailStation, l.topFailCount)
                                       : std::string("-");
        // An id of zero or less stands for no next item and shows as a dash, as does the skin
        // below.
        const std::string next = l.nextWeapon > 0 ? fmt::format("{} for {}", l.nextWeapon, l.nextPrice) : "-";
        const std::string skin = l.nextSkin > 0 ? fmt::format("{} for {}", l.nextSkin, l.nextSkinPrice) : "-";
        // Can be null when the level has no station to name, so every use checks it first.
        const StationWindows* tight = l.Tightest();
        // The width is held in seconds and shown in milliseconds: 0.25 becomes 250 ms.
        const std::string window =
            tight ? fmt::format("station {}: {:.0f} ms", tight->station, 1000 * tight->widest) : "-";
        // The first placeholder is the row's optional class attribute, which brings its own
        // leading space so that an ordinary row stays a bare tr.
        s += fmt::format(
            "<tr{}><td>{}</td><td>{:.0f}%</td><td>{} / "
            "{}</td><td>{:.1f}</td><td>{:.1f}</td><td>{}</td><td>{}</td><td>{:.1f}</td>"
            "<td>{:.0f}</td><td>{}</td><td>{:.1f}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</"
            "td></tr>\n",
            Flagged(l) ? R"( class="flag")" : "",
            l.boss ? fmt::format("{} (boss)", l.level) : std::to_string(l.level), 100 * l.completion,
            l.completions, l.runs, l.meanShots, l.meanSeconds, failAt, window, l.meanGems, l.rewards,
            bought.empty() ? "-" : bought, l.moneyBefore, l.weapon, next, l.skinsOwned, skin, flags);
    }
    return s + "</table>\n";
}

// The selectors must match the class names written by the chart and table code. The flag rules
// name two classes, so they win over the plain bar and dot colours.
constexpr const char* kStyle = R"(<style>
body { font-family: "DejaVu Sans", sans-serif; margin: 24px; color: #222; background: #fafafa; }
h1 { font-size: 22px; } p { max-width: 60em; }
.charts { display: flex; flex-wrap: wrap; gap: 12px; }
.chart { background: #fff; border: 1px solid #ddd; }
.title { font-size: 13px; font-weight: bold; fill: #222; }
.tick { font-size: 10px; fill: #555; }
.grid { stroke: #e4e4e4; } .axis { stroke: #888; }
.bar { fill: #3d8bff; } .bar.flag { fill: #e8543c; }
.money { fill: none; stroke: #2a9d4b; stroke-width: 2.5; }
.price { fill: none; stroke: #c78a00; stroke-width: 2; stroke-dasharray: 5 3; }
.skinprice { fill: none; stroke: #8a4dd6; stroke-width: 2; stroke-dasharray: 2 3; }
.buy { font-size: 9px; font-weight: bold; fill: #2a9d4b; }
.profiles { display: grid; grid-template-columns: repeat(2, max-content); gap: 12px; }
.profiles h2 { font-size: 16px; margin: 0; }
.dot { fill: #2a9d4b; } .dot.flag { fill: #e8543c; }
table { border-collapse: collapse; margin-top: 16px; background: #fff; font-size: 13px; }
th, td { border: 1px solid #ddd; padding: 3px 8px; text-align: right; }
tr.flag td { background: #fde9e5; }
</style>
)";

}  // namespace

namespace {

// One chart for every profile, side by side.
std::string ChartRow(const BalanceReport& r,
                     const std::function<std::string(const std::vector<LevelFigures>&)>& chart) {
    // Emits one grid cell per profile, in report order. With two profiles each call fills exactly
    // one grid row, beneath the matching headings.
    std::string s;
    for (const ProfileFigures& p : r.profiles) s += "<div>" + chart(p.levels) + "</div>\n";
    return s;
}

// Gives a list such as "weapon 2: 150, weapon 3: 400", or "none" when there are no prices.
std::string Prices(const char* what, const std::vector<ShopPrice>& prices) {
    std::string s;
    for (const ShopPrice& p : prices)
        s += fmt::format("{}{} {}: {}", s.empty() ? "" : ", ", what, p.id, p.price);
    return s.empty() ? "none" : s;
}

}  // namespace

std::string ReportHtml(const BalanceReport& r) {
    std::string s =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<title>rangeline balance report</title>\n";
    // Appended directly rather than passed through fmt::format, which would take the braces of the
    // CSS for placeholders.
    s += kStyle;
    s += "</head>\n<body>\n<h1>rangeline balance report</h1>\n";
    int flagged = 0;
    // Counted before the introduction that quotes it. Each profile's levels count separately, so
    // one level flagged for two profiles adds two.
    for (const ProfileFigures& p : r.profiles)
        for (const LevelFigures& l : p.levels) flagged += Flagged(l) ? 1 : 0;
    // The first profile's list gives the number of levels for the whole page, which relies on all
    // profiles having played the same ones.
    const std::size_t levels = r.profiles.empty() ? 0 : r.profiles.front().levels.size();
    s += fmt::format(
        "<p>{} levels, each played {} times by each player profile (seed {}), each run from a save at that "
        "level with the weapon that profile's money curve affords. The curve's player claims every "
        "achievement reached at the next level's start, buys each weapon as soon as it is affordable and "
        "then skins, cheapest first; days played stay at one. Before that the perfect bot watched each "
        "station's line of fire; the tightest window is the narrowest station's widest clear moment. {} "
        "level(s) out of line, in red.</p>\n",
        levels, r.runs, r.seed, flagged);
    // The grid opens here and holds the headings and all chart rows; it must be closed before the
    // tables, which would otherwise become grid cells.
    s += "<div class=\"profiles\">\n";
    for (const ProfileFigures& p : r.profiles) {
        const HumanStyle& h = p.profile.style;
        // The style's times are in seconds, hence the factor 1000. A rhythmTurns of zero or less
        // is worded as no limit on the turns remembered.
        s += fmt::format(
            "<div><h2>{}</h2><p>reaction {:.0f} ms &plusmn; {:.0f} ms, timing jitter {:.0f} ms, rhythm read "
            "over {}</p></div>\n",
            Escape(std::string(p.profile.name)), 1000 * h.reactionMean, 1000 * h.reactionSpread,
            1000 * h.jitter,
            h.rhythmTurns > 0 ? fmt::format("{} turns", h.rhythmTurns) : "every turn in mind");
    }
    // Completion is a fraction, so 0.85 is drawn as 85. The fixed top of 100 gives every profile
    // the same scale.
    s += ChartRow(r, [](const std::vector<LevelFigures>& L) {
        return BarChart(
            "Completion rate (completed attempts / attempts)", L,
            [](const LevelFigures& l) { return 100 * l.completion; }, "%", 100);
    });
    s += ChartRow(r, [](const std::vector<LevelFigures>& L) {
        return BarChart(
            "Mean shots per run", L, [](const LevelFigures& l) { return l.meanShots; }, "");
    });
    s += ChartRow(r, [](const std::vector<LevelFigures>& L) {
        return BarChart(
            "Mean time per run (s)", L, [](const LevelFigures& l) { return l.meanSeconds; }, "");
    });
    // The bar's height here is a station's number, not a count of failures.
    s += ChartRow(r, [](const std::vector<LevelFigures>& L) {
        return BarChart(
            "Station with the most failures", L,
            [](const LevelFigures& l) { return static_cast<double>(l.topFailStation); }, "");
    });
    s += ChartRow(r, [](const std::vector<LevelFigures>& L) {
        return BarChart(
            "Widest clear window at the level's tightest station (ms)", L,
            [](const LevelFigures& l) {
                // A level without a tightest station gets a bar of zero height.
                const StationWindows* tight = l.Tightest();
                return tight ? 1000 * tight->widest : 0.0;
            },
            "");
    });
    s += ChartRow(r, [](const std::vector<LevelFigures>& L) {
        return BarChart(
            "Mean gems per completed attempt", L, [](const LevelFigures& l) { return l.meanGems; }, "");
    });
    s += ChartRow(r, [](const std::vector<LevelFigures>& L) { return MoneyChart(L); });
    s += "</div>\n";
    for (const ProfileFigures& p : r.profiles) s += Table(p);
    s += fmt::format("<p>Weapon prices: {}. Skin prices: {}. Achievements pay {:.0f} in all.</p>\n",
                     Prices("weapon", r.weaponPrices), Prices("skin", r.skinPrices), r.achievementRewards);
    return s + "</body>\n</html>\n";
}

// Writes a header and one line per profile and level. The 23 column names, placeholders and
// arguments must stay in the same order. Unlike the page, completion remains a fraction with three
// decimals, and absent items are written as numbers instead of dashes.
std::string ReportCsv(const BalanceReport& r) {
    std::string s =
        "profile,level,runs,attempts,runs_completed,completion_rate,mean_shots,mean_seconds,top_fail_station,"
        "top_fail_count,mean_gems,rewards,money_before,weapon,next_weapon,next_price,skins_owned,next_skin,"
        "next_skin_price,bought,tight_station,tight_window_ms,flags\n";
    for (const ProfileFigures& p : r.profiles)
        for (const LevelFigures& l : p.levels) {
            std::string flags, bought;
            // Reasons and purchases are joined with semicolons and written between double quotes,
            // so a list stays within one column.
            for (const std::string& why : l.flags) flags += (flags.empty() ? "" : "; ") + why;
            for (const std::string& b : l.bought) bought += (bought.empty() ? "" : "; ") + b;
            const StationWindows* tight = l.Tightest();
            // With no tightest station both window columns are 0, which keeps the number of
            // columns constant.
            s += fmt::format(
                "{},{},{},{},{},{:.3f},{:.2f},{:.2f},{},{},{:.2f},{:.0f},{:.2f},{},{},{},{},{},{},\"{}\",{},{"
                ":.0f},"
                "\"{}\"\n",
                p.profile.id, l.level, l.runs, l.attempts, l.completions, l.completion, l.meanShots,
                l.meanSeconds, l.topFailStation, l.topFailCount, l.meanGems, l.rewards, l.moneyBefore,
                l.weapon, l.nextWeapon, l.nextPrice, l.skinsOwned, l.nextSkin, l.nextSkinPrice, bought,
                tight ? tight->station : 0, tight ? 1000 * tight->widest : 0.0, flags);
        }
    return s;
}

}  // namespace app
