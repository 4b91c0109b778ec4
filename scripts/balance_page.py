"""The page and the text table of scripts/balance: level-by-level charts drawn as inline
SVG, so the page opens in any browser with nothing to fetch."""
import html

WIDTH, HEIGHT = 660, 250
LEFT, RIGHT, TOP, BOTTOM = 58, 16, 52, 40
COLOURS = ["#3f7fd0", "#e0a21e", "#c4453c", "#4a9b5a"]


def _nice_top(value):
    """A round axis top at or above value."""
    if value <= 0:
        return 1.0
    step = 1.0
    while step * 10 <= value:
        step *= 10
    while step > value:
        step /= 10
    for k in (1, 2, 2.5, 5, 10):
        if k * step >= value:
            return k * step
    return 10 * step


def _short(value):
    return f"{value:.0f}" if abs(value) >= 100 else f"{value:.3g}"


def _label(value, unit):
    if value is None:
        return "no data"
    text = _short(value) if isinstance(value, float) else str(value)
    return text + unit


def bar_chart(title, levels, series, unit="", top=None):
    """Bars by level, one bar per series in each level's slot; a missing value leaves a gap."""
    values = [v for _, vs in series for v in vs if v is not None]
    top = top or _nice_top(max(values, default=0))
    plot_w, plot_h = WIDTH - LEFT - RIGHT, HEIGHT - TOP - BOTTOM
    slot = plot_w / max(len(levels), 1)
    bar = slot * 0.8 / len(series)
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{HEIGHT}" '
           f'viewBox="0 0 {WIDTH} {HEIGHT}" font-family="sans-serif" role="img" aria-label="{html.escape(title)}">',
           f'<text x="{LEFT}" y="20" class="title">{html.escape(title)}</text>']
    for i in range(5):  # grid and value axis
        v = top * i / 4
        y = TOP + plot_h - plot_h * i / 4
        out.append(f'<line x1="{LEFT}" y1="{y:.1f}" x2="{WIDTH - RIGHT}" y2="{y:.1f}" class="grid"/>')
        out.append(f'<text x="{LEFT - 6}" y="{y + 4:.1f}" class="axis" text-anchor="end">{v:.4g}{unit}</text>')
    for li, level in enumerate(levels):
        x0 = LEFT + li * slot + slot * 0.1
        out.append(f'<text x="{LEFT + (li + 0.5) * slot:.1f}" y="{TOP + plot_h + 16}" class="axis" '
                   f'text-anchor="middle">{level}</text>')
        for si, (name, vs) in enumerate(series):
            v = vs[li]
            if v is None:
                continue
            h = plot_h * min(v, top) / top
            x = x0 + si * bar
            out.append(f'<rect x="{x:.1f}" y="{TOP + plot_h - h:.1f}" width="{bar * 0.92:.1f}" height="{h:.1f}" '
                       f'fill="{COLOURS[si % len(COLOURS)]}"><title>level {level}, {html.escape(name)}: '
                       f'{_label(v, unit)}</title></rect>')
            if len(series) == 1:  # the figure itself over each bar, zeros too
                out.append(f'<text x="{x + bar * 0.46:.1f}" y="{TOP + plot_h - h - 4:.1f}" class="value" '
                           f'text-anchor="middle">{_short(v)}</text>')
    out.append(f'<text x="{LEFT + plot_w / 2:.0f}" y="{HEIGHT - 6}" class="axis" text-anchor="middle">level</text>')
    if len(series) > 1:  # legend, top right
        x = WIDTH - RIGHT
        for si, (name, _) in reversed(list(enumerate(series))):
            x -= 12 + 7 * len(name) + 18
            out.append(f'<rect x="{x}" y="28" width="12" height="12" fill="{COLOURS[si % len(COLOURS)]}"/>')
            out.append(f'<text x="{x + 16}" y="38" class="axis">{html.escape(name)}</text>')
    out.append("</svg>")
    return "\n".join(out)


def _share(rows, key):
    return [round(100.0 * r[key] / r["runs"], 1) if r["runs"] else None for r in rows]


COLUMNS = ["level", "runs", "wins_first_try", "wins_within_three_tries", "units_arrived", "money_after",
           "rerolls", "frame_ms_p99", "stuck", "timed_out"]


def text_table(rows):
    cells = [COLUMNS] + [["-" if r.get(c) is None else str(r.get(c)) for c in COLUMNS] for r in rows]
    widths = [max(len(row[i]) for row in cells) for i in range(len(COLUMNS))]
    return "\n".join("  ".join(cell.rjust(w) for cell, w in zip(row, widths)) for row in cells)


def render(result):
    rows = result["levels"]
    levels = [r["level"] for r in rows]
    settings = result.get("settings", {})
    charts = [
        bar_chart("Wins (% of the seeds that reached the level)", levels,
                  [("first try", _share(rows, "wins_first_try")),
                   ("within three tries", _share(rows, "wins_within_three_tries"))], "%", top=100),
        bar_chart("Seeds that reached the level", levels,
                  [("reached", [r["runs"] for r in rows]), ("stuck", [r["stuck"] for r in rows]),
                   ("timed out", [r["timed_out"] for r in rows])]),
        bar_chart("Units that reached the destination (mean per try)", levels,
                  [("units", [r["units_arrived"] for r in rows])]),
        bar_chart("Money after the level (mean)", levels, [("money", [r["money_after"] for r in rows])]),
        bar_chart("Paid rerolls (mean per try)", levels, [("rerolls", [r["rerolls"] for r in rows])]),
        bar_chart("Frame time, 99th percentile (median over tries)", levels,
                  [("frame ms", [r["frame_ms_p99"] for r in rows])], " ms"),
    ]
    head = "".join(f"<th>{html.escape(c)}</th>" for c in COLUMNS)
    body = "".join("<tr>" + "".join(f"<td>{'-' if r.get(c) is None else html.escape(str(r.get(c)))}</td>"
                                    for c in COLUMNS) + "</tr>" for r in rows)
    unusual = [s for s in result.get("seeds", []) if s["status"] != "ok"]
    notes = "".join(f"<li>seed {s['seed']}: {html.escape(s['status'])}</li>" for s in unusual)
    return f"""<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Rollway balance</title>
<style>
body {{ font-family: sans-serif; margin: 24px; color: #222; background: #fafafa; }}
.charts {{ display: flex; flex-wrap: wrap; gap: 16px; }}
svg {{ background: #fff; border: 1px solid #ddd; border-radius: 6px; }}
.title {{ font-size: 15px; font-weight: bold; fill: #222; }}
.axis {{ font-size: 11px; fill: #555; }}
.value {{ font-size: 10px; fill: #333; }}
.grid {{ stroke: #e4e4e4; }}
table {{ border-collapse: collapse; margin-top: 20px; background: #fff; }}
td, th {{ border: 1px solid #ddd; padding: 4px 8px; text-align: right; font-size: 13px; }}
</style></head><body>
<h1>Rollway balance: autoplay bot</h1>
<p>Levels 1 to {settings.get('levels', len(rows))}, seeds 1 to {settings.get('seeds', '?')}; each seed plays on
until it has won the last level or failed one level {settings.get("tries", 3)} times (lost, stuck or timed out).
A try is one play of a level; only each seed's first {settings.get('tries', 3)} tries of a level count.</p>
<div class="charts">
{chr(10).join(charts)}
</div>
<table><tr>{head}</tr>{body}</table>
{'<h2>Seeds that did not finish</h2><ul>' + notes + '</ul>' if notes else ''}
</body></html>
"""
