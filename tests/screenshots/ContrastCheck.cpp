// Reads the colours each kind of widget draws its text in, the way Qt's styles and item
// delegates pick them, rather than sampling pixels: anti-aliased glyphs have no single colour.
#include "WindowChecks.h"

#include "../WcagContrast.h"

#include "gui/dialogs/TClrBtn.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QToolButton>
#include <QTreeView>

#include <cmath>
#include <cstdio>
#include <functional>
#include <set>
#include <tuple>

namespace natalium::shots {

namespace {

using test::Contrast;
using test::kMinimumTextContrast;

// The reminder sentences keep the colours users know them by, in the reminder area and in the
// word-order examples alike; today's red on white falls short of 4.5:1 (4.00:1). Nothing else
// may.
struct Exemption {
    QRgb text;
    QRgb background;
};
// Only this one pair is exempt. Exempt masks the alpha byte off both colours before comparing, so
// only the RGB values have to match.
constexpr Exemption kExemptions[] = {{0xff0000, 0xffffff}};

// A see-through colour as it shows on the background.
QColor Over(const QColor& top, const QColor& below)
{
    // Plain per-channel alpha blending: black at alpha 0.5 over white gives 0.5 in each channel, a
    // mid grey. An opaque colour comes back unchanged, and the result is always opaque.
    const double a = top.alphaF();
    return QColor::fromRgbF(static_cast<float>(top.redF() * a + below.redF() * (1 - a)),
                            static_cast<float>(top.greenF() * a + below.greenF() * (1 - a)),
                            static_cast<float>(top.blueF() * a + below.blueF() * (1 - a)));
}

bool Exempt(const QColor& text, const QColor& background)
{
    for (const Exemption& e : kExemptions)
        if ((text.rgb() & 0xffffff) == e.text && (background.rgb() & 0xffffff) == e.background)
            return true;
    return false;
}

QColor ColourOf(const QVariant& value)
{
    // A brush whose style is NoBrush carries no colour, so it falls through. A value that holds
    // neither a brush nor a colour gives an invalid QColor, which callers read as not set.
    if (value.canConvert<QBrush>() && value.value<QBrush>().style() != Qt::NoBrush)
        return value.value<QBrush>().color();
    if (value.canConvert<QColor>())
        return value.value<QColor>();
    return QColor();
}

// The colours a style sheet gives a sub-control such as "QHeaderView::section".
struct SheetColours {
    QColor text;
    QColor background;
};

// Searches only the widget's own style sheet, not a parent's or the application's, and takes the
// first block for the selector. From it, it reads color and background or background-color. A
// missing block or property, or a value QColor cannot parse, leaves that colour invalid.
SheetColours FromStyleSheet(const QWidget& widget, const QString& selector)
{
    SheetColours colours;
    const QRegularExpression block(QRegularExpression::escape(selector) +
                                   QStringLiteral("\\s*\\{([^}]*)\\}"));
    const QRegularExpressionMatch rule = block.match(widget.styleSheet());
    if (!rule.hasMatch())
        return colours;
    const QString body = rule.captured(1);
    // Requiring a start, semicolon or blank before color keeps it from matching inside
    // background-color.
    const QRegularExpression text(QStringLiteral("(?:^|[;\\s])color\\s*:\\s*([^;]+)"));
    const QRegularExpression back(QStringLiteral("background(?:-color)?\\s*:\\s*([^;]+)"));
    if (const auto m = text.match(body); m.hasMatch())
        colours.text = QColor(m.captured(1).trimmed());
    if (const auto m = back.match(body); m.hasMatch())
        colours.background = QColor(m.captured(1).trimmed());
    return colours;
}

// Counts every text and background pair it examines as well as each failing pair. A failure is
// reported once per control path and colour pair, although each widget is checked in two palette
// groups.
class Checker {
public:
    Checker(const QWidget& window, QString where) : window_(window), where_(std::move(where)) {}

    int Faults() const { return faults_; }
    int Pairs() const { return pairs_; }

    void Widget(const QWidget& w)
    {
        // Role reads group_, so it is set before each pass; a palette may give different colours
        // to the active and inactive states.
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            group_ = group;
            WidgetInGroup(w);
        }
    }

private:
    QColor Role(const QWidget& w, QPalette::ColorRole role) const
    {
        return w.palette().color(group_, role);
    }

    // What shows behind a widget that does not fill its own background: the nearest parent
    // that does (scroll-area viewports do), or the window.
    QColor Behind(const QWidget& w) const
    {
        // Starts at the widget itself. For example, a check box in a plain group box inside a
        // scroll-area viewport that fills its background gets the viewport's background-role
        // colour.
        for (const QWidget* p = &w; p != nullptr; p = p->parentWidget())
            if (p->autoFillBackground() || p->isWindow())
                return Role(*p, p->backgroundRole());
        return QColor();
    }

    void Pair(const QObject& control, const QString& what, QColor text, const QColor& background)
    {
        // Invalid colours mean nothing was found; they are neither checked nor counted, which lets
        // CheckContrast tell a window that had no text at all.
        if (!text.isValid() || !background.isValid())
            return;
        ++pairs_;
        // The text is blended over its background first, so both the ratio and the exemption are
        // judged on the colour actually seen.
        text = Over(text, background);
        const double ratio = Contrast(text, background);
        if (ratio >= kMinimumTextContrast || Exempt(text, background))
            return;
        const QString path = ControlPath(&control, window_);
        // Keyed by path and blended colours, so the same control failing with the same colours in
        // both groups prints once, while other colours print again.
        if (!reported_.insert({path, text.rgb(), background.rgb()}).second)
            return;
        ++faults_;
        std::printf("%s: %s, %s: %s on %s is %.2f:1, below %.1f:1\n", qPrintable(where_),
                    qPrintable(path), qPrintable(what), qPrintable(text.name()),
                    qPrintable(background.name()), ratio, kMinimumTextContrast);
    }

    void WidgetInGroup(const QWidget& w)
    {
        // Only the first matching branch runs, so a subclass must come before its base:
        // QHeaderView is tested before QAbstractItemView, which it derives from. A TClrBtn is
        // checked in its own colours, once as drawn and once under the pointer.
        if (const auto* button = qobject_cast<const TClrBtn*>(&w)) {
            if (button->text().isEmpty())
                return;
            Pair(w, QStringLiteral("caption"), button->ForeColor(), button->BackColor());
            Pair(w, QStringLiteral("caption under the pointer"), button->ForeColor(),
                 button->HoverColor());
        } else if (const auto* label = qobject_cast<const QLabel*>(&w)) {
            Label(*label);
        } else if (const auto* push = qobject_cast<const QPushButton*>(&w)) {
            // A flat push button, like an auto-raised tool button below, draws no panel of its
            // own, so its caption lies on whatever is behind it.
            if (!push->text().isEmpty())
                Pair(w, QStringLiteral("caption"), Role(w, QPalette::ButtonText),
                     push->isFlat() ? Behind(w) : Role(w, QPalette::Button));
        } else if (const auto* tool = qobject_cast<const QToolButton*>(&w)) {
            if (!tool->text().isEmpty() && tool->toolButtonStyle() != Qt::ToolButtonIconOnly)
                Pair(w, QStringLiteral("caption"), Role(w, QPalette::ButtonText),
                     tool->autoRaise() ? Behind(w) : Role(w, QPalette::Button));
        } else if (qobject_cast<const QCheckBox*>(&w) || qobject_cast<const QRadioButton*>(&w)) {
            if (!static_cast<const QAbstractButton&>(w).text().isEmpty())
                Pair(w, QStringLiteral("caption"), Role(w, QPalette::WindowText), Behind(w));
        } else if (const auto* group = qobject_cast<const QGroupBox*>(&w)) {
            if (!group->title().isEmpty())
                Pair(w, QStringLiteral("title"), Role(w, QPalette::WindowText), Behind(w));
        } else if (const auto* edit = qobject_cast<const QLineEdit*>(&w)) {
            // A field with text is checked on that text, and only an empty one is checked on its
            // placeholder, since the placeholder shows only then.
            if (!edit->text().isEmpty())
                Pair(w, QStringLiteral("text"), Role(w, QPalette::Text), Role(w, QPalette::Base));
            else if (!edit->placeholderText().isEmpty())
                Pair(w, QStringLiteral("placeholder"), Role(w, QPalette::PlaceholderText),
                     Role(w, QPalette::Base));
        } else if (const auto* combo = qobject_cast<const QComboBox*>(&w)) {
            // An editable combo box is left out here because its line edit is a child widget,
            // reached through the line-edit branch.
            if (!combo->isEditable() && !combo->currentText().isEmpty())
                Pair(w, QStringLiteral("choice"), Role(w, QPalette::ButtonText),
                     Role(w, QPalette::Button));
        } else if (const auto* rich = qobject_cast<const QTextEdit*>(&w)) {
            // The text of an edit lies on its viewport, so the viewport's background role gives
            // the paper.
            Document(w, *rich->document(), Role(w, QPalette::Text), Role(w, QPalette::Link),
                     Role(*rich->viewport(), rich->viewport()->backgroundRole()));
        } else if (const auto* plain = qobject_cast<const QPlainTextEdit*>(&w)) {
            Document(w, *plain->document(), Role(w, QPalette::Text), Role(w, QPalette::Link),
                     Role(*plain->viewport(), plain->viewport()->backgroundRole()));
        } else if (const auto* header = qobject_cast<const QHeaderView*>(&w)) {
            Header(*header);
        } else if (const auto* view = qobject_cast<const QAbstractItemView*>(&w)) {
            Items(*view);
        }
    }

    void Label(const QLabel& label)
    {
        const QString text = label.text();
        if (text.trimmed().isEmpty())
            return;
        const QColor ink = Role(label, label.foregroundRole());
        // AutoText counts as rich when Qt::mightBeRichText says so. Rich labels are parsed into a
        // document so that each coloured run is checked on its own.
        const bool rich = label.textFormat() == Qt::RichText ||
                          (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
        if (!rich) {
            Pair(label, QStringLiteral("text"), ink, Behind(label));
            return;
        }
        QTextDocument document;
        document.setHtml(text);
        Document(label, document, ink, Role(label, QPalette::Link), Behind(label));
    }

    // Each run of text in its own colour, on its own background, its cell's, its block's, its
    // frame's (a page's body colour) or else the paper's.
    void Document(const QObject& control, const QTextDocument& document, const QColor& ink,
                  const QColor& link, const QColor& paper)
    {
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            if (!block.isVisible())
                continue;
            // A list's number (and circle) takes the block's colour, where it has one; a filled
            // bullet is always in the widget's text colour, whatever colour the page gives.
            if (const QTextList* list = block.textList()) {
                const QTextCharFormat marker = block.charFormat();
                const QTextListFormat::Style style = list->format().style();
                const bool filled =
                    style == QTextListFormat::ListDisc || style == QTextListFormat::ListSquare;
                Pair(control, QStringLiteral("list marker"),
                     !filled && marker.foreground().style() != Qt::NoBrush
                         ? marker.foreground().color()
                         : ink,
                     BackgroundAt(document, block.position(), block, marker, paper));
            }
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                // Blank fragments are skipped because whitespace shows no glyph, so it has no
                // contrast that could fail.
                if (!fragment.isValid() || fragment.text().trimmed().isEmpty())
                    continue;
                const QTextCharFormat format = fragment.charFormat();
                // A fragment's own foreground wins; otherwise anchors take the Link role and other
                // text takes the ink passed in.
                QColor text = format.foreground().style() != Qt::NoBrush
                                  ? format.foreground().color()
                                  : (format.isAnchor() ? link : ink);
                Pair(control,
                     QStringLiteral("text \"%1\"").arg(fragment.text().simplified().left(40)), text,
                     BackgroundAt(document, fragment.position(), block, format, paper));
            }
        }
    }

    // Looks from the innermost layer out: the character's background, the block's, a table cell's,
    // then each frame up to the root, and finally the paper. For example, plain text in an
    // uncoloured cell of a table whose frame is grey comes out grey.
    static QColor BackgroundAt(const QTextDocument& document, int position, const QTextBlock& block,
                               const QTextCharFormat& format, const QColor& paper)
    {
        if (format.background().style() != Qt::NoBrush)
            return format.background().color();
        if (block.blockFormat().background().style() != Qt::NoBrush)
            return block.blockFormat().background().color();
        // QTextCursor needs a non-const document, but it is only read here.
        QTextCursor cursor(const_cast<QTextDocument*>(&document));
        cursor.setPosition(position);
        if (const QTextTable* table = cursor.currentTable()) {
            const QBrush cell = table->cellAt(cursor).format().background();
            if (cell.style() != Qt::NoBrush)
                return cell.color();
        }
        for (const QTextFrame* frame = cursor.currentFrame(); frame != nullptr;
             frame = frame->parentFrame())
            if (frame->frameFormat().background().style() != Qt::NoBrush)
                return frame->frameFormat().background().color();
        return paper;
    }

    // Cells as the item delegate draws them: the item's own colours where it has them, the
    // view's text on its base (or alternate base) where not; a selected item in the highlight.
    void Items(const QAbstractItemView& view)
    {
        const QAbstractItemModel* model = view.model();
        if (model == nullptr)
            return;
        const auto* table = qobject_cast<const QTableView*>(&view);
        const auto* tree = qobject_cast<const QTreeView*>(&view);
        bool selectable = false;
        // rows is a std::function so the lambda can call itself for a tree's children. It sets
        // selectable, captured by reference, once any visible cell can be selected.
        std::function<void(const QModelIndex&)> rows = [&](const QModelIndex& parent) {
            for (int row = 0; row < model->rowCount(parent); ++row) {
                // Hidden rows and columns are skipped only for tables and trees; other views check
                // every cell.
                if ((table != nullptr && table->isRowHidden(row)) ||
                    (tree != nullptr && tree->isRowHidden(row, parent)))
                    continue;
                for (int column = 0; column < model->columnCount(parent); ++column) {
                    if ((table != nullptr && table->isColumnHidden(column)) ||
                        (tree != nullptr && tree->isColumnHidden(column)))
                        continue;
                    const QModelIndex index = model->index(row, column, parent);
                    Item(view, index, row);
                    selectable = selectable || (model->flags(index) & Qt::ItemIsSelectable);
                }
                const QModelIndex first = model->index(row, 0, parent);
                // Children are walked from the first column's index, whether or not the branch is
                // expanded, so collapsed items are checked too.
                if (tree != nullptr && model->hasChildren(first))
                    rows(first);
            }
        };
        rows(view.rootIndex());
        // The highlight pair is checked once per view, and only if some visible cell is selectable
        // and the view allows selection.
        if (selectable && view.selectionMode() != QAbstractItemView::NoSelection)
            Pair(view, QStringLiteral("selected item"), Role(view, QPalette::HighlightedText),
                 Role(view, QPalette::Highlight));
    }

    void Item(const QAbstractItemView& view, const QModelIndex& index, int row)
    {
        const QString text = index.data(Qt::DisplayRole).toString();
        if (text.trimmed().isEmpty())
            return;
        // For example, an item with a BackgroundRole colour but no ForegroundRole is checked as
        // the view's Text colour on that background.
        QColor ink = ColourOf(index.data(Qt::ForegroundRole));
        if (!ink.isValid())
            ink = Role(view, QPalette::Text);
        QColor paper = ColourOf(index.data(Qt::BackgroundRole));
        if (!paper.isValid())
            paper = Role(view, view.alternatingRowColors() && row % 2 == 1 ? QPalette::AlternateBase
                                                                           : QPalette::Base);
        Pair(view, QStringLiteral("item \"%1\"").arg(text.simplified().left(40)), ink, paper);
    }

    void Header(const QHeaderView& header)
    {
        const QAbstractItemModel* model = header.model();
        if (model == nullptr)
            return;
        // The style sheet is read once per header. A section's own header data colours win over
        // it, and the palette's ButtonText and Button fill in whatever is still unset.
        const SheetColours sheet = FromStyleSheet(header, QStringLiteral("QHeaderView::section"));
        for (int section = 0; section < header.count(); ++section) {
            if (header.isSectionHidden(section))
                continue;
            const QString text =
                model->headerData(section, header.orientation(), Qt::DisplayRole).toString();
            if (text.trimmed().isEmpty())
                continue;
            QColor ink =
                ColourOf(model->headerData(section, header.orientation(), Qt::ForegroundRole));
            if (!ink.isValid())
                ink = sheet.text.isValid() ? sheet.text : Role(header, QPalette::ButtonText);
            QColor paper =
                ColourOf(model->headerData(section, header.orientation(), Qt::BackgroundRole));
            if (!paper.isValid())
                paper =
                    sheet.background.isValid() ? sheet.background : Role(header, QPalette::Button);
            Pair(header, QStringLiteral("heading \"%1\"").arg(text), ink, paper);
        }
    }

    const QWidget& window_;
    QString where_;
    // Set by Widget before each pass; Role, and Behind through it, read it.
    QPalette::ColorGroup group_ = QPalette::Active;
    int faults_ = 0;
    int pairs_ = 0;
    std::set<std::tuple<QString, QRgb, QRgb>> reported_;
};

} // namespace

// Builds a slash-joined path from the control up to the window, not including it. Unnamed objects
// and Qt's internal qt_ names show as class names. For example, a nameless QLineEdit inside a
// widget named form gives form/QLineEdit. The window itself gives its own object name.
QString ControlPath(const QObject* control, const QWidget& window)
{
    QStringList names;
    for (const QObject* o = control; o != nullptr && o != &window; o = o->parent()) {
        const QString name = o->objectName();
        names.prepend(name.isEmpty() || name.startsWith(QLatin1String("qt_"))
                          ? QString::fromLatin1(o->metaObject()->className())
                          : name);
    }
    return names.isEmpty() ? window.objectName() : names.join(QLatin1Char('/'));
}

int CheckContrast(const QWidget& window, const QString& where)
{
    Checker checker(window, where);
    // The window itself is checked first, then every visible and enabled descendant; disabled
    // widgets are left out.
    checker.Widget(window);
    for (const QWidget* w : window.findChildren<QWidget*>())
        if (w->isVisible() && w->isEnabled())
            checker.Widget(*w);
    // A window with no pair checked counts as one fault, so a walk that found no text cannot pass
    // unnoticed.
    if (checker.Pairs() == 0) {
        std::printf("%s: no text found to check\n", qPrintable(where));
        return 1;
    }
    return checker.Faults();
}

} // namespace natalium::shots
