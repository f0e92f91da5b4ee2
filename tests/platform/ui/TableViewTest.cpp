/*
 * Checks a table view's cell reuse, animated insertion, selection and scrolling against a list of
 * a hundred rows. One object acts as data source and delegate: it hands out cells, counts how many
 * it had to build and notes the selected rows. Rows are 40 high in a table 200 high, so five fit
 * exactly and the offset ends at 4000 - 200 = 3800. The list must be changed before the table is
 * told of it, because the table asks for its cells by the new row numbers.
 */
#include "UiFixture.h"

#include "platform/ui/TableView.h"

#include <set>
#include <string>
#include <vector>

namespace tavix::platform::ui::test {

namespace {

struct Rows : TableViewDataSource, TableViewDelegate {
    std::vector<std::string> items;
    int built = 0;
    std::set<const TableViewCell*> distinct;
    std::vector<int> selected;

    int numberOfRows(TableView&) override { return int(items.size()); }
    std::shared_ptr<TableViewCell> cellForRow(TableView& table, int row) override {
        // The pool gives null when it has no cell to reuse, and only then is a new one built. The
        // text is set either way, since a reused cell still carries another row's text.
        auto cell = table.dequeueReusableCell("row");
        if (!cell) {
            cell = make<TableViewCell>("row");
            ++built;
        }
        distinct.insert(cell.get());
        cell->textLabel().setText(items[std::size_t(row)]);
        return cell;
    }
    void didSelectRow(TableView&, int row) override { selected.push_back(row); }
};

class TableViewTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        for (int i = 0; i < 100; ++i) rows.items.push_back("row " + std::to_string(i));
        table = make<TableView>(Rect{100, 40, 240, 200});
        table->setRowHeight(40);
        table->setDataSource(&rows);
        table->setTableDelegate(&rows);
        gl().addSubview(table);
        // Loads the rows once the list, row height and data source are in place.
        table->reloadData();
    }
    Rows rows;
    std::shared_ptr<TableView> table;
};

TEST_F(TableViewTest, OnlyRowsInSightHaveCellsAndScrolledOutCellsAreReused) {
    EXPECT_EQ(table->visibleCells().size(), 5u);
    EXPECT_EQ(table->contentSize().height, 4000);
    // Scroll through the whole list, a few points a frame.
    for (float y = 0; y <= 3800; y += 7) table->setContentOffset({0, y});
    // Steps of 7 stop at 3794, so the end is set on its own.
    table->setContentOffset({0, 3800});
    // A table scrolled by part of a row shows six rows at once; seven leaves room for one spare.
    EXPECT_LE(rows.built, 7) << "cells are taken back from the pool, not built anew";
    // Equal counts show that the cells handed out are just the ones built here.
    EXPECT_EQ(rows.distinct.size(), std::size_t(rows.built));
    for (auto* cell : table->visibleCells()) {
        EXPECT_EQ(cell->textLabel().text(), "row " + std::to_string(cell->row()));
        EXPECT_EQ(cell->frame(), table->rectForRow(cell->row()));
    }
    EXPECT_NE(table->cellForRow(99), nullptr);
    EXPECT_EQ(table->cellForRow(0), nullptr);
}

TEST_F(TableViewTest, InsertedRowsFadeInAndPushTheOthersDown) {
    rows.items.insert(rows.items.begin() + 1, "new A");
    // Index 3 already counts "new A", so the list begins row 0, new A, row 1, new B, row 2.
    // insertRows takes these final positions.
    rows.items.insert(rows.items.begin() + 3, "new B");
    table->insertRows({1, 3}, true);
    EXPECT_EQ(table->numberOfRows(), 102);
    ASSERT_NE(table->cellForRow(1), nullptr);
    EXPECT_EQ(table->cellForRow(1)->textLabel().text(), "new A");
    EXPECT_EQ(table->cellForRow(1)->presentedAlpha(), 0) << "fades in";
    EXPECT_EQ(table->cellForRow(2)->textLabel().text(), "row 1");
    // "row 1" was centred at 40 + 20 = 60 and now belongs at 100; the presented centre starts from
    // the old place.
    EXPECT_EQ(table->cellForRow(2)->presentedCenter().y, 60) << "slides from its old place";
    frames(30);
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        auto* cell = table->cellForRow(row);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->textLabel().text(), rows.items[std::size_t(row)]);
        EXPECT_EQ(cell->presentedCenter().y, table->rectForRow(row).midY());
        EXPECT_EQ(cell->presentedAlpha(), 1);
    }
}

TEST_F(TableViewTest, TappingARowSelectsIt) {
    // The table's top is at y 40, so this touch at 140 is 100 points into the rows, inside row 2,
    // which spans 80 to 120. The next one is 165 points in, inside row 4.
    tap({150, 40 + 2 * 40 + 20});  // the third row
    tap({150, 40 + 4 * 40 + 5});
    EXPECT_EQ(rows.selected, (std::vector<int>{2, 4}));
    EXPECT_EQ(table->selectedRow(), 4);
    EXPECT_FALSE(table->cellForRow(2)->isSelected());
    EXPECT_TRUE(table->cellForRow(4)->isSelected());
    // A drag over the rows scrolls and selects nothing.
    drag({150, 200}, {150, 80}, 10);
    EXPECT_EQ(rows.selected.size(), 2u);
    EXPECT_GT(table->contentOffset().y, 100);
}
TEST_F(TableViewTest, RowsInsertedFromTheLeftSlideInAtTheirPlace) {
    rows.items.insert(rows.items.begin() + 2, "new");
    table->insertRows({2}, true, RowAnimation::Left);
    auto* cell = table->cellForRow(2);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->frame(), table->rectForRow(2)) << "its place at once";
    // The final centre is half the width, 120; one width of 240 to the left gives -120, just out
    // of sight.
    EXPECT_EQ(cell->presentedCenter().x, 120 - 240) << "shown a whole width to the left";
    EXPECT_EQ(cell->presentedAlpha(), 1) << "no fade";
    frames(30);
    EXPECT_EQ(cell->presentedCenter(), (Point{table->rectForRow(2).midX(), table->rectForRow(2).midY()}));
}

TEST_F(TableViewTest, ScrollingToARowStopsAtTheEndsOfTheContent) {
    struct Case {
        int row;
        ScrollPosition position;
        float offset;
    };
    // Row 10 spans 400 to 440. At the top that is offset 400, in the middle 420 - 100 = 320, at
    // the bottom 440 - 200 = 240. Row 1 in the middle would give -40 and is held at 0; row 99 at
    // the top would give 3960 and is held at 3800.
    const Case cases[] = {
        {10, ScrollPosition::Top, 400},    {10, ScrollPosition::Middle, 320}, {10, ScrollPosition::Bottom, 240},
        {1, ScrollPosition::Middle, 0},    // would be above the first row
        {99, ScrollPosition::Top, 3800},   // would leave space below the last
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        table->scrollToRow(c.row, c.position, false);
        EXPECT_EQ(table->contentOffset().y, c.offset);
    }
    table->scrollToRow(100, ScrollPosition::Top, false);  // no such row: nothing moves
    EXPECT_EQ(table->contentOffset().y, 3800);
    table->scrollToRow(20, ScrollPosition::Top, true);
    EXPECT_EQ(table->contentOffset().y, 3800) << "animated: glides there";
    frames(30);
    // Row 20 starts at 20 * 40 = 800, within the limits.
    EXPECT_EQ(table->contentOffset().y, 800);
    EXPECT_NE(table->cellForRow(20), nullptr);
}

}  // namespace

}  // namespace tavix::platform::ui::test
