/*
 * Shows the model's device log in a filterable list. The filter field feeds LogLines::setFilter,
 * the reload button asks the model to load the log, and each deviceLogChanged, through
 * ViewRefresh, replaces the lines. A delegate wraps each row at the list's width and caches the
 * measured heights by log line. Copying collects the selected rows in list order and puts them on
 * the clipboard, one per line.
 */
#include "ui/windows/LogView.h"

#include "model/FritzModel.h"
#include "ui/desktop/Clipboard.h"
#include "ui/look/Look.h"
#include "ui/widgets/SymbolButton.h"
#include "ui/widgets/ViewRefresh.h"
#include "ui/windows/LogLines.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Lines wrap at the list's width, so a long one grows downwards instead of being cut off; they
// stand inset from the edges as the filter field does. Measuring a wrapped line is the costly
// part of laying out the list, so each line is measured once per width, however often the
// filter brings it back.
class WrappedLine : public QStyledItemDelegate
{
public:
    WrappedLine(QListView* list, LogLines* lines) : QStyledItemDelegate(list), m_list(list)
    {
        // After a replacement, line indexes refer to a different log, so the cached heights no
        // longer fit.
        connect(lines, &LogLines::linesReplaced, this, [this] { m_heights.clear(); });
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int width = m_list->viewport()->width();
        // A new viewport width changes every wrap, so every height is measured again.
        if (width != m_width) {
            m_width = width;
            m_heights.clear();
        }
        const int line = index.data(LogLines::LineRole).toInt();
        // The cache grows on demand up to the highest line index asked for, and new slots start at
        // 0 (unmeasured).
        if (line >= m_heights.size())
            m_heights.resize(line + 1, 0);
        // The line is measured at the width it is painted at, the viewport less the inset on both
        // sides (a 400 px viewport gives 388 px), plus padding above and below. Because of that
        // padding, a measured height is never 0.
        if (m_heights[line] == 0) {
            QStyleOptionViewItem wrapped(option);
            wrapped.rect = QRect(0, 0, width - 2 * inset, 1);
            m_heights[line] = QStyledItemDelegate::sizeHint(wrapped, index).height() + 2 * padding;
        }
        return {width, m_heights[line]};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem inside(option);
        // This is the same inset as in sizeHint, so the painted text wraps where it was measured.
        inside.rect.adjust(inset, 0, -inset, 0);
        QStyledItemDelegate::paint(painter, inside, index);
    }

private:
    static constexpr int inset = 6;
    static constexpr int padding = 3;
    QListView* m_list;
    mutable int m_width = -1;
    mutable QList<int> m_heights; // by line of the log; 0 = not measured at this width
};

} // namespace

LogView::LogView(FritzModel& model, QWidget* parent)
    : QWidget(parent), m_model(model), m_lines(new LogLines(this)), m_filter(new QLineEdit),
      m_list(new QListView)
{
    setWindowTitle(u"Ereignisprotokoll"_s);

    m_filter->setObjectName(u"filter"_s);
    m_filter->setPlaceholderText(u"Filtern"_s);
    m_filter->setAccessibleName(u"Filtern"_s);
    auto* reload = new SymbolButton(u"arrow.clockwise"_s);
    reload->setObjectName(u"reload"_s);
    reload->setAccessibleName(u"Aktualisieren"_s);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(10, 10, 10, 10);
    bar->addWidget(m_filter, 1);
    bar->addWidget(reload);

    m_list->setObjectName(u"lines"_s);
    m_list->setAccessibleName(u"Ereignisprotokoll"_s);
    m_list->setModel(m_lines);
    m_list->setItemDelegate(new WrappedLine(m_list, m_lines));
    m_list->setFont(Look::font(Look::TextStyle::Callout));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setWordWrap(true);
    // Adjust lays the items out again on resize, which changes the viewport width and so renews
    // the delegate's cache.
    m_list->setResizeMode(QListView::Adjust);
    m_list->setLayoutMode(QListView::Batched);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* copy = new QAction(u"Kopieren"_s, m_list);
    copy->setShortcut(QKeySequence::Copy);
    // With WidgetShortcut, the copy shortcut acts only while the list has focus, so the filter
    // field keeps its own copy.
    copy->setShortcutContext(Qt::WidgetShortcut);
    m_list->addAction(copy);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(bar);
    column->addWidget(m_list, 1);

    connect(m_filter, &QLineEdit::textChanged, m_lines, &LogLines::setFilter);
    connect(reload, &QPushButton::clicked, this, [this] { m_model.loadDeviceLog(); });
    connect(copy, &QAction::triggered, this, &LogView::copySelection);

    auto* refresher = new ViewRefresh(this, [this] { m_lines->setLines(m_model.deviceLog()); });
    refresher->follow(&m_model, &FritzModel::deviceLogChanged);
    // Fills the list at construction with what the model already holds.
    m_lines->setLines(m_model.deviceLog());
}

void LogView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Loads only on a show the program itself caused, not one from the window system, and only
    // while there is no log yet.
    if (!event->spontaneous() && m_model.deviceLog().isEmpty())
        m_model.loadDeviceLog();
}

void LogView::copySelection() const
{
    QModelIndexList selected = m_list->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    // selectedRows need not come in row order, so sorting puts the copied lines in the order the
    // list shows them.
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QStringList text;
    for (const QModelIndex& index : selected)
        text << index.data().toString();
    Clipboard::copyPlainText(text.join(u'\n'));
}
