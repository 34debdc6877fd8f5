/*
 * Tests how a memory budget is derived from machine memory and process limits, and how cgroup
 * limits are read from a cgroup listing under a given root folder. Also tests how TMemoryBudget
 * and TMemoryReservation count live reservations, including bytes held by TReadOnlyFile::ReadAll.
 * A reservation gives its share back when destroyed or overwritten and hands it on when moved, and
 * each budget counts only its own.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/rtl/Errors.h"
#include "platform/rtl/MemoryBudget.h"
#include "platform/rtl/ReadOnlyFile.h"

namespace {

constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;

TEST(BudgetFrom, TheSmallestOfAQuarterOfMemoryAndHalfOfEachLimit) {
  const struct {
    const char* name;
    std::optional<std::uint64_t> cgroup, address_space, data;
    std::uint64_t budget;
  } cases[] = {
      {"no limits", std::nullopt, std::nullopt, std::nullopt, 6 * kGiB},
      {"a container of 2 GiB", 2 * kGiB, std::nullopt, std::nullopt, 1 * kGiB},
      {"a container larger than the machine", 64 * kGiB, std::nullopt, std::nullopt, 6 * kGiB},
      {"ulimit -v 1 GiB", std::nullopt, 1 * kGiB, std::nullopt, kGiB / 2},
      {"ulimit -d beside a container", 2 * kGiB, std::nullopt, kGiB, kGiB / 2},
  };
  for (const auto& c : cases) {
    // With 24 GiB of memory a quarter is 6 GiB, and each present limit offers half of itself; the
    // smallest wins. A 2 GiB container gives 1 GiB, while 64 GiB gives 32 GiB and loses to 6 GiB.
    EXPECT_EQ(rtl::BudgetFrom(24 * kGiB, c.cgroup, c.address_space, c.data), c.budget) << c.name;
  }
}

class CgroupLimit : public testing::Test {
 protected:
  void SetUp() override {
    // One folder a test: CTest runs them side by side.
    root_ = std::filesystem::path(testing::TempDir()) /
            ("cgroup-root-" +
             std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Starts each test from an empty folder, whatever a previous run left there.
    std::filesystem::remove_all(root_);
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  // Creates parent folders first, so a test can write any path below the root in one call.
  void Write(const std::string& relative, const std::string& text) {
    std::filesystem::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative) << text;
  }
  std::string Root() const { return root_.string(); }

  std::filesystem::path root_;
};

TEST_F(CgroupLimit, Version2TakesTheSmallestOfTheGroupAndItsParents) {
  Write("user.slice/memory.max", "3221225472\n");
  Write("user.slice/session/memory.max", "max\n");
  Write("user.slice/session/app/memory.max", "max\n");
  // A v2 line '0::/path' names the group. The limit is the smallest memory.max of the group and
  // its ancestors, with 'max' counting as none, so user.slice's 3221225472 wins until app's own 1
  // GiB is lower.
  EXPECT_EQ(rtl::CgroupMemoryLimit("0::/user.slice/session/app\n", Root()), 3221225472u);
  Write("user.slice/session/app/memory.max", "1073741824\n");
  EXPECT_EQ(rtl::CgroupMemoryLimit("0::/user.slice/session/app\n", Root()), kGiB);
}

TEST_F(CgroupLimit, Version1ReadsTheMemoryController) {
  Write("memory/docker/abc/memory.limit_in_bytes", "536870912\n");
  // In v1 the line naming the memory controller picks the group below root/memory, and other
  // controllers' lines are ignored.
  EXPECT_EQ(rtl::CgroupMemoryLimit("12:cpu,cpuacct:/docker/abc\n4:memory:/docker/abc\n", Root()),
            kGiB / 2);
  // v1 writes nearly 2^63 for "no limit".
  Write("memory/docker/abc/memory.limit_in_bytes", "9223372036854771712\n");
  EXPECT_EQ(rtl::CgroupMemoryLimit("4:memory:/docker/abc\n", Root()), std::nullopt);
}

// A limit on a parent group shows in the group only through memory.stat.
TEST_F(CgroupLimit, Version1ReadsTheLimitOfTheParentGroups) {
  Write("memory/user/app/memory.limit_in_bytes", "9223372036854771712\n");
  Write("memory/user/app/memory.stat",
        "cache 0\nrss 4096\nhierarchical_memory_limit 314572800\nhierarchical_memsw_limit 9\n");
  // The group's own limit reads as none, so hierarchical_memory_limit in memory.stat gives the
  // answer. The memsw line is not used.
  EXPECT_EQ(rtl::CgroupMemoryLimit("4:memory:/user/app\n", Root()), 314572800u);
  Write("memory/user/app/memory.stat", "hierarchical_memory_limit 9223372036854771712\n");
  EXPECT_EQ(rtl::CgroupMemoryLimit("4:memory:/user/app\n", Root()), std::nullopt);
}

TEST_F(CgroupLimit, NoGroupOrNoFilesMeansNoLimit) {
  EXPECT_EQ(rtl::CgroupMemoryLimit("", Root()), std::nullopt);
  EXPECT_EQ(rtl::CgroupMemoryLimit("0::/nowhere\n", Root()), std::nullopt);
}

TEST(TMemoryReservation, LiveReservationsCountTogether) {
  rtl::TMemoryBudget budget(1000);
  std::optional<rtl::TMemoryReservation> first(std::in_place, 600, budget);
  // Only 400 of 1000 remain while first lives, so a second 600 fails. Require(400) passes but
  // holds nothing, since Held later shows just 600.
  EXPECT_THROW(rtl::TMemoryReservation(600, budget), rtl::EOutOfMemory);
  EXPECT_THROW(budget.Require(401), rtl::EOutOfMemory);
  EXPECT_NO_THROW(budget.Require(400));
  EXPECT_FALSE(budget.Fits(401));
  rtl::TMemoryReservation moved = std::move(*first);
  first.reset();
  EXPECT_EQ(budget.Held(), 600u) << "a move hands the share on";
  moved = rtl::TMemoryReservation();
  EXPECT_EQ(budget.Held(), 0u);
  // The temporary reserves all 1000 and gives it back at the end of the statement, so the later
  // 1001 fails only for exceeding the total.
  EXPECT_NO_THROW(rtl::TMemoryReservation(1000, budget));
  EXPECT_THROW(budget.Reserve(1001), rtl::EOutOfMemory);
}

// Budgets are apart: what one holds takes nothing from another.
TEST(TMemoryBudget, EachBudgetCountsOnlyItsOwnReservations) {
  rtl::TMemoryBudget one(1000);
  rtl::TMemoryBudget other(1000);
  const rtl::TMemoryReservation held = one.Reserve(1000);
  EXPECT_EQ(other.Held(), 0u);
  EXPECT_NO_THROW(other.Reserve(1000));
  EXPECT_THROW(one.Reserve(1), rtl::EOutOfMemory);
}

// A file read whole holds its size in the budget while its bytes live, so a
// decoder's raster made meanwhile counts on top of it.
TEST(TReadOnlyFile, BytesReadWholeAreHeldInTheBudget) {
  const std::string path = testing::TempDir() + "held-" + std::to_string(::getpid());
  std::ofstream(path, std::ios::binary) << std::string(1000, 'x');
  {
    rtl::TMemoryBudget budget(1000);
    rtl::TReadOnlyFile file(path, budget);
    // The reservation lives with the TFileBytes, so resetting the optional is what gives the 1000
    // bytes back.
    std::optional<rtl::TFileBytes> bytes(file.ReadAll());
    EXPECT_EQ(bytes->size(), 1000u);
    EXPECT_EQ(budget.Held(), 1000u);
    EXPECT_THROW(rtl::TMemoryReservation(1, budget), rtl::EOutOfMemory);
    bytes.reset();
    EXPECT_EQ(budget.Held(), 0u);
  }
  std::filesystem::remove(path);
}

}  // namespace
