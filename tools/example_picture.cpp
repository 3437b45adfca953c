// The worked-example picture: the rules of the method, one example worked through with the
// calculator's own numbers, and an H1 chart with the resulting pending orders marked.
#include "example_picture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "level_formulas.h"
#include "picture_fonts.h"

namespace {

using namespace halvex;

const QColor kInk(34, 40, 49);
const QColor kBuy(0, 128, 0);
const QColor kSell(200, 0, 0);
const QColor kPips(128, 0, 0);
const QColor kMuted(110, 118, 128);
const QColor kPanel(255, 255, 255);
const QColor kPaper(244, 247, 242);

// The visible part of the picture: the window shows columns 11-790 and rows 0-836.
constexpr int kLeft = 11;
constexpr int kRight = 790;
constexpr int kBottom = 836;

// The example: an H1 candle's high and low, the pips to add, and the take-profit value.
const std::u16string kHigh = u"1.4700";
const std::u16string kLow = u"1.4672";
const std::u16string kPipsValue = u"0.0007";
const std::u16string kProfitValue = u"0.00003";
// Used only by the first rule. 0.00007 * 10 is the 0.0007 of kPipsValue, so change the two
// together or the worked example no longer hangs together.
const std::u16string kPriceForPips = u"0.00007";

QString Q(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

// A price as a chart position, in double precision.
double PlotValue(const std::u16string& text) {
    // The example's texts are written with a decimal point, so the separator is fixed here and
    // does not follow the user's locale.
    const Extended value = StrToFloat(text, TFormatSettings{u'.'});
    if (value.IsZero()) return 0;
    const auto [m, e] = value.Decompose();
    // The magnitude is m * 2^e, so m = 3 with e = -1 gives 1.5; the sign is put back afterwards.
    // Rounding to double is fine for placing a line, but the texts shown in the panels do not pass
    // through here.
    const double magnitude = std::ldexp(static_cast<double>(m), static_cast<int>(e));
    return value.IsNegative() ? -magnitude : magnitude;
}

struct Step {
    QString formula;  // as the main window states it
    QString worked;   // the same with the example's numbers and the calculator's result
    QColor colour;
};

// The numbers place the chart's lines, and the steps fill the two text panels. Compute sets the
// members by position, so a change of order here must be made there too.
struct Levels {
    double buyStop, buyProfit, buyLoss, sellStop, sellProfit, sellLoss;
    std::vector<Step> steps;
};

// Every number comes from the calculator's own operations on the example's texts.
Levels Compute() {
    const TFormatSettings point{u'.'};
    // The result stays a text and feeds the take-profit and stop-loss below, as if copied from one
    // field to the next. By the rules: 1.4700 + 0.0014 = 1.4714, then 1.4714 + 0.0030 = 1.4744 and
    // 1.4714 - 0.0014 = 1.4700.
    const std::u16string buyStop = BuyStop(kHigh, kPipsValue, point);
    const std::u16string buyProfit = BuyTakeProfit(buyStop, kProfitValue, point);
    const std::u16string buyLoss = BuyStopLoss(buyStop, kPipsValue, point);
    // The mirror image from the low: 1.4672 - 0.0014 = 1.4658, then take-profit 1.4628 and
    // stop-loss 1.4672.
    const std::u16string sellStop = SellStop(kLow, kPipsValue, point);
    const std::u16string sellProfit = SellTakeProfit(sellStop, kProfitValue, point);
    const std::u16string sellLoss = SellStopLoss(sellStop, kPipsValue, point);
    const std::u16string pips = PriceToPips(kPriceForPips, point);
    auto value = [&](const std::u16string& text) { return PlotValue(text); };

    Levels l{value(buyStop),
             value(buyProfit),
             value(buyLoss),
             value(sellStop),
             value(sellProfit),
             value(sellLoss),
             {}};
    const QString p = Q(kPipsValue), v = Q(kProfitValue);
    // ExamplePicture relies on this order: the pips rule first, then three buy steps, then three
    // sell steps. The padding spaces inside the formulas do not show at the ends, because they are
    // trimmed when drawn.
    l.steps = {
        {" Price   *   10  =  Pips", Q(kPriceForPips) + " * 10 = " + Q(pips), kPips},
        {" Price   +  (Pips * 2)    =  Buy Stop", Q(kHigh) + " + (" + p + " * 2) = " + Q(buyStop),
         kBuy},
        {"Buy Stop + (Price * 100) = Buy TP", Q(buyStop) + " + (" + v + " * 100) = " + Q(buyProfit),
         kBuy},
        {"Open Price - (Pips * 2)  =  Buy SL", Q(buyStop) + " - (" + p + " * 2) = " + Q(buyLoss),
         kBuy},
        {" Price  -  (Pips * 2)    =  Sell Stop", Q(kLow) + " - (" + p + " * 2) = " + Q(sellStop),
         kSell},
        {"Sell Stop - (Price * 100) = Sell TP",
         Q(sellStop) + " - (" + v + " * 100) = " + Q(sellProfit), kSell},
        {"Open Price + (Pips * 2)  =  Sell SL", Q(sellStop) + " + (" + p + " * 2) = " + Q(sellLoss),
         kSell},
    };
    return l;
}

// Leaves its own pen, brush and font set on the painter, so callers choose theirs again
// afterwards. The heading takes the top 32 pixels, and content has to start below it.
void Panel(QPainter& p, const QRectF& r, const QString& heading, QColor accent) {
    p.setPen(QPen(QColor(214, 220, 212), 1));
    p.setBrush(kPanel);
    p.drawRoundedRect(r, 8, 8);
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    p.drawRoundedRect(QRectF(r.left(), r.top(), 6, r.height()), 3, 3);
    p.setPen(kInk);
    p.setFont(Font(17, true));
    p.drawText(QRectF(r.left() + 18, r.top() + 8, r.width() - 30, 24),
               Qt::AlignLeft | Qt::AlignVCenter, heading);
}

// A small deterministic series of H1 candles that drifts sideways into the example candle.
struct Candle {
    double open, high, low, close;
};

// The seed is fixed, so each run draws the same chart. The example candle is always the last
// element, and Chart counts on that to find it.
std::vector<Candle> Candles(double high, double low) {
    std::vector<Candle> candles;
    unsigned seed = 20261216;
    auto noise = [&seed] {
        // Unsigned arithmetic wraps on overflow by definition, which the generator needs.
        seed = seed * 1103515245u + 12345u;
        // Keeps 15 bits and maps them to -0.5 to 0.5: 0 gives -0.5 and 32767 gives 0.5.
        return ((seed >> 16) & 0x7FFF) / 32767.0 - 0.5;
    };
    // A walk that stays inside the range below the example candle's high.
    double price = 1.4662;
    for (int k = 0; k < 22; ++k) {
        const double open = price;
        // One step moves the price by -0.0007 to +0.0009, a slight upward drift. The clamp keeps
        // closes between 1.4650 and 1.4692 for the example's low and high.
        const double close =
            std::clamp(open + 0.0016 * noise() + 0.0001, low - 0.0022, high - 0.0008);
        // The cap, 1.4698 here, lies above the highest possible close, so a wick never ends inside
        // its body, and the example candle keeps the highest high.
        const double top =
            std::min(std::max(open, close) + 0.0007 * std::abs(noise()), high - 0.0002);
        // Needs no floor: the lowest wick can reach about 1.46465, still well above the chart's
        // lower edge of 1.4610.
        const double bottom = std::min(open, close) - 0.0007 * std::abs(noise());
        candles.push_back({open, top, bottom, close});
        price = close;
    }
    // The example candle itself: its high and low give the two entries.
    candles.push_back({low + 0.0002, high, low, low + 0.0020});
    return candles;
}

void Chart(QPainter& p, const QRectF& area, const Levels& l) {
    const double high = PlotValue(kHigh);
    const double low = PlotValue(kLow);
    // This range must hold all six levels, here 1.4628 to 1.4744, because nothing clips a line
    // that falls outside it.
    const double top = 1.4760, bottom = 1.4610;
    // Leaves 44 pixels at the top for the panel's heading and 94 at the right for the price
    // labels.
    const QRectF plot(area.left() + 16, area.top() + 44, area.width() - 110, area.height() - 60);
    // Prices grow upwards but y grows downwards, so the distance is taken from the top price. With
    // a plot 290 pixels high, 1.4710 lies a third of the way down, about 97 pixels.
    auto y = [&](double price) {
        return plot.top() + (top - price) / (top - bottom) * plot.height();
    };

    // Grid and price axis.
    p.setFont(Font(12, false));
    // Sixteen lines from 1.4610 to 1.4760. Each price is worked out from k, so rounding errors do
    // not add up.
    for (int k = 0; k <= 15; ++k) {
        const double price = bottom + k * 0.0010;
        p.setPen(QPen(QColor(232, 236, 232), 1));
        p.drawLine(QPointF(plot.left(), y(price)), QPointF(plot.right(), y(price)));
        p.setPen(kMuted);
        p.drawText(QRectF(plot.right() + 6, y(price) - 8, 70, 16), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::number(price, 'f', 4));
    }
    p.setPen(QPen(QColor(190, 198, 190), 1));
    p.drawLine(plot.topRight(), plot.bottomRight());

    // Candles.
    const std::vector<Candle> candles = Candles(high, low);
    const double step = 17;
    double x = plot.left() + 14;
    for (size_t k = 0; k < candles.size(); ++k, x += step) {
        const Candle& c = candles[k];
        const bool up = c.close >= c.open;
        const QColor body = up ? QColor(38, 166, 91) : QColor(214, 69, 65);
        p.setPen(QPen(body.darker(130), 1.2));
        p.drawLine(QPointF(x, y(c.high)), QPointF(x, y(c.low)));
        p.setBrush(body);
        // The minimum height of 1.5 pixels keeps a candle visible when its open and close are
        // nearly equal.
        p.drawRect(QRectF(x - 5, y(std::max(c.open, c.close)), 10,
                          std::max(1.5, std::abs(y(c.open) - y(c.close)))));
    }
    // The loop leaves x one step past the last candle, so stepping back gives the example candle:
    // 14 + 22 * 17 = 388 pixels from the plot's left edge.
    const double signalX = x - step;
    // The example candle, highlighted with its high and low.
    p.setPen(QPen(QColor(60, 90, 200), 1.2, Qt::DashLine));
    p.setBrush(QColor(60, 90, 200, 28));
    // Reaches 11 pixels to each side, just short of the previous candle's body, which ends 12
    // pixels away.
    p.drawRoundedRect(QRectF(signalX - 11, y(high) - 8, 22, y(low) - y(high) + 16), 4, 4);
    p.setPen(QColor(60, 90, 200));
    p.setFont(Font(12, true));
    p.drawText(QRectF(signalX - 120, y(high) - 26, 240, 16), Qt::AlignCenter, "H1 candle");

    // The six levels as labelled lines to the right of the candle.
    struct Line {
        double price;
        QString name;
        QColor colour;
        Qt::PenStyle style;
    };
    // The line style tells the kinds apart: solid for an entry, dashed for a take-profit, dotted
    // for a stop-loss.
    const Line lines[] = {
        {l.buyProfit, "Buy TP", kBuy, Qt::DashLine},
        {l.buyStop, "Buy Stop", kBuy, Qt::SolidLine},
        {l.buyLoss, "Buy SL", kBuy, Qt::DotLine},
        {l.sellLoss, "Sell SL", kSell, Qt::DotLine},
        {l.sellStop, "Sell Stop", kSell, Qt::SolidLine},
        {l.sellProfit, "Sell TP", kSell, Qt::DashLine},
    };
    for (const Line& line : lines) {
        const double ly = y(line.price);
        p.setPen(QPen(line.colour, line.style == Qt::SolidLine ? 2.2 : 1.6, line.style));
        p.drawLine(QPointF(signalX + 14, ly), QPointF(plot.right(), ly));
        const QString text = line.name + "  " + QString::number(line.price, 'f', 4);
        p.setFont(Font(13, true));
        // Tags are 20 pixels high and the closest levels are 0.0014 apart, about 27 pixels, so
        // they do not overlap. Closer example values could make them collide.
        const QRectF tag(plot.right() - 160, ly - 10, 150, 20);
        p.setPen(Qt::NoPen);
        // An almost opaque backing hides the level's own line behind its text.
        p.setBrush(QColor(255, 255, 255, 235));
        p.drawRoundedRect(tag, 4, 4);
        p.setPen(line.colour);
        p.drawText(tag, Qt::AlignCenter, text);
    }
    // Brackets that show how far each order sits from the candle.
    p.setPen(QPen(kMuted, 1));
    p.setFont(Font(12, false));
    const double bx = signalX + 40;
    // Runs from the high to the buy stop, twice the pips value: 0.0014, or about 27 pixels.
    p.drawLine(QPointF(bx, y(high)), QPointF(bx, y(l.buyStop)));
    p.drawText(QRectF(bx + 4, (y(high) + y(l.buyStop)) / 2 - 8, 120, 16),
               Qt::AlignLeft | Qt::AlignVCenter, "+ 2 x pips");
    p.drawLine(QPointF(bx, y(low)), QPointF(bx, y(l.sellStop)));
    p.drawText(QRectF(bx + 4, (y(low) + y(l.sellStop)) / 2 - 8, 120, 16),
               Qt::AlignLeft | Qt::AlignVCenter, "- 2 x pips");
}

}  // namespace

// Text is drawn here, so Qt needs a QGuiApplication to exist before the call.
QImage ExamplePicture(int scale) {
    const Levels levels = Compute();
    QImage image(801 * scale, 851 * scale, QImage::Format_RGB32);
    image.fill(kPaper);
    QPainter p(&image);
    // All coordinates below are design pixels. At scale 2 the image is 1602 by 1702 and everything
    // is drawn anew at that size, so text stays sharp instead of being stretched.
    p.scale(scale, scale);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Heading band.
    QLinearGradient band(0, 0, 0, 78);
    band.setColorAt(0, QColor(28, 120, 64));
    band.setColorAt(1, QColor(14, 88, 46));
    p.fillRect(QRect(0, 0, 801, 78), band);
    p.setPen(Qt::white);
    p.setFont(Font(28, true));
    p.drawText(QRect(kLeft + 24, 10, 700, 36), Qt::AlignLeft | Qt::AlignVCenter,
               "Example of Calculating");
    p.setFont(Font(15, false));
    p.drawText(QRect(kLeft + 24, 44, 740, 24), Qt::AlignLeft | Qt::AlignVCenter,
               "EURUSD, period H1 - pending orders from one candle, no indicators");

    // The rules, as the calculator's labels state them.
    const QRectF rules(kLeft + 12, 92, kRight - kLeft - 24, 128);
    Panel(p, rules, "The rules", QColor(60, 90, 200));
    p.setFont(Font(14, true));
    // Step 0, the pips rule, is left for the line below the columns. Steps 1 to 3 fill the left
    // column and 4 to 6 the right, so k = 5 lands in column 1, row 1.
    for (size_t k = 1; k < levels.steps.size(); ++k) {
        const int column = k <= 3 ? 0 : 1;
        const int row = int((k - 1) % 3);
        p.setPen(levels.steps[k].colour);
        p.drawText(QRectF(rules.left() + 24 + column * 380, rules.top() + 40 + row * 24, 370, 22),
                   Qt::AlignLeft | Qt::AlignVCenter, levels.steps[k].formula.trimmed());
    }
    p.setPen(kPips);
    p.drawText(QRectF(rules.left() + 24, rules.top() + 40 + 3 * 24 - 2, 700, 22),
               Qt::AlignLeft | Qt::AlignVCenter,
               levels.steps[0].formula.trimmed() + "    (a price distance in pips)");

    // The example worked through.
    const QRectF worked(kLeft + 12, 232, kRight - kLeft - 24, 232);
    Panel(p, worked, "Worked through", QColor(230, 160, 40));
    p.setFont(Font(13, false));
    p.setPen(kMuted);
    p.drawText(QRectF(worked.left() + 24, worked.top() + 34, worked.width() - 40, 20),
               Qt::AlignLeft,
               "H1 candle: high " + Q(kHigh) + ", low " + Q(kLow) + ".  Pips " + Q(kPipsValue) +
                   ", take-profit price " + Q(kProfitValue) +
                   ".  Results exactly as the calculator writes them:");
    for (size_t k = 0; k < levels.steps.size(); ++k) {
        // Seven rows of 23.5 pixels from 60 end at 224.5, just inside the panel's height of 232;
        // an eighth step would not fit.
        const double top = worked.top() + 60 + k * 23.5;
        if (k % 2 == 0) {
            p.fillRect(QRectF(worked.left() + 16, top, worked.width() - 32, 23.5),
                       QColor(246, 248, 246));
        }
        p.setPen(levels.steps[k].colour);
        p.setFont(Font(13, true));
        p.drawText(QRectF(worked.left() + 24, top, 300, 23.5), Qt::AlignLeft | Qt::AlignVCenter,
                   levels.steps[k].formula.trimmed());
        p.setPen(kInk);
        p.setFont(Font(13, false));
        p.drawText(QRectF(worked.left() + 320, top, worked.width() - 340, 23.5),
                   Qt::AlignLeft | Qt::AlignVCenter, levels.steps[k].worked);
    }

    // The chart.
    const QRectF chart(kLeft + 12, 476, kRight - kLeft - 24, kBottom - 476 - 10);
    Panel(p, chart, "On the chart: EURUSD, H1", QColor(38, 166, 91));
    // Must follow Panel, whose filled background would otherwise cover the chart.
    Chart(p, chart, levels);
    return image;
}
