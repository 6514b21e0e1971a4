/*
 * Exercises callback lists whose nodes come from a fixed-size pool, and the patch port lists and
 * patch caches that link sources to destinations. The callback tests register counting functions,
 * then compare the counters, the return values and the pool's free count. The patch tests connect
 * ports by hand, or write source numbers into an element and rebuild the caches from them.
 */
#include <gtest/gtest.h>

#include "console/logic/mem_patch_helper.h"
#include "console/model/tests/model/model_fixture.h"

namespace {
int gCalls = 0;
int Count(MemAPINotifyRec*) { return ++gCalls; }
int gOther = 0;
int Other(MemAPINotifyRec*) { return ++gOther; }
} // namespace

TEST(CallbackLists, MasksSelectTheCallbacks)
{
    MemAPICallbackRepository pool(8);
    MemAPICallbackList list(&pool);
    // A null list and a zero mask are both turned down with 0, the count of registrations made.
    EXPECT_EQ(AddToCallbackList(nullptr, 2, Count), 0);
    EXPECT_EQ(AddToCallbackList(&list, 0, Count), 0);
    ASSERT_EQ(AddToCallbackList(&list, 2, Count), 1);
    MemAPINotifyRec r {};
    gCalls = 0;
    // Mask 16 shares no bit with the registered mask 2, while 2047 has its low eleven bits set and
    // so includes it.
    NotifyCallbackList(&list, 16, &r);
    EXPECT_EQ(gCalls, 0);
    NotifyCallbackList(&list, 2047, &r);
    EXPECT_EQ(gCalls, 1);
    // The notify call writes its own mask into the record, so a callback can see which mask it was
    // called for.
    EXPECT_EQ(r.mask, 2047u);
    NotifyCallbackList(&list, 0, &r);
    EXPECT_EQ(gCalls, 1);
}

TEST(CallbackLists, TwoRegistrationsTwoNodesAndRemovalTakesTheFirst)
{
    MemAPICallbackRepository pool(8);
    {
        // The inner scope destroys the list before the pool, so the pool can be counted
        // afterwards.
        MemAPICallbackList list(&pool);
        AddToCallbackList(&list, 1, Count);
        AddToCallbackList(&list, 1, Other);
        AddToCallbackList(&list, 1, Count);
        EXPECT_EQ(list.size(), 3u);
        EXPECT_EQ(pool.size(), 5u);
        // Removal with mask 0 still finds a node registered with mask 1. The list reads Count,
        // Other, Count from either end, so Other in front shows that the first match went, and
        // only that one.
        EXPECT_EQ(RemoveFromCallbackList(&list, 0, Count), 1);
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list.first()->value.function, &Other);
        EXPECT_EQ(RemoveFromCallbackList(&list, 0, [](MemAPINotifyRec*) { return 0; }), 0);
    }
    EXPECT_EQ(pool.size(), 8u) << "destroying the list gives every node back";
}

TEST(CallbackLists, ModelPoolGetsEveryNodeBack)
{
    TestModel t(false);
    uint32_t before = t.model->FreeCallbackNodes();
    EXPECT_EQ(before, 2048u);
    EXPECT_TRUE(t.model->RegisterCallbackAll(2, Count));
    // One node goes to each of the 57 lists, numbered 0 to 56, leaving 1991 of 2048.
    EXPECT_EQ(t.model->FreeCallbackNodes(), before - 57);
    EXPECT_EQ(t.model->RegisterCallback(57, 2, Count), 0) << "there is no list 57";
    EXPECT_EQ(t.model->RemoveCallback(28, 2, Count), 1);
    EXPECT_EQ(t.model->FreeCallbackNodes(), before - 56);
    // The destructor asserts that all 2048 nodes are back; it aborts the test otherwise.
    t.model.reset();
}

TEST(PatchPortLists, KeepPortsOrderedByTheirOrderKey)
{
    PatchPortRepository pool(8);
    const PatchAddressRec none {0x8000, 0, 0};
    CPatchPortSrc src("SRC", 0, none, 0, none, &pool);
    // The fourth argument is the order key: d4b has 9 in second place but key 4, so it ties with
    // d4.
    CPatchPortDst d5("D", 5, none, 5, none), d3("D", 3, none, 3, none), d4("D", 4, none, 4, none),
        d4b("D", 9, none, 4, none);
    src.Connect(&d5);
    src.Connect(&d3);
    src.Connect(&d4);
    ASSERT_EQ(src.GetConnectionCount(), 3u);
    EXPECT_EQ(src.GetConnection(0), &d3);
    EXPECT_EQ(src.GetConnection(1), &d4);
    EXPECT_EQ(src.GetConnection(2), &d5);
    src.Connect(&d4b); // equal key: before the first port with that key
    // The order is now d3, d4b, d4, d5, so index 4 is the first past the end.
    EXPECT_EQ(src.GetConnection(1), &d4b);
    EXPECT_EQ(src.GetConnection(4), nullptr);
    EXPECT_TRUE(src.Disconnect(&d4));
    EXPECT_FALSE(src.Disconnect(&d4));
    EXPECT_FALSE(src.IsConnected(&d4));
}

TEST(PatchCaches, FollowThePatchNumbersAfterARebuild)
{
    TestModel t;
    CElement* patch = t.model->Element(ElemIdx::kPatchInInput);
    // Inputs 3 and 4 both get source number 5, which is order 4 plus 1. That is why ADIN 4 ends up
    // with two connections.
    patch->SetValueGuarded(3, 0, 5, kMaskAll, kOriginUser);
    patch->SetValueGuarded(4, 0, 5, kMaskAll, kOriginUser);
    t.model->RebuildPatchCaches();
    CPatcher* p = t.model->Patcher(t.model->IsESModel() ? 1 : 0); // the ES model uses the second
    CPatchPortBase* input3 = p->FindDestination("INPUT", 3);
    CPatchPortBase* ad5 = p->FindSource("ADIN", 4);
    ASSERT_NE(input3, nullptr);
    ASSERT_NE(ad5, nullptr);
    EXPECT_EQ(input3->GetConnection(0), ad5);
    EXPECT_EQ(ad5->GetConnectionCount(), 2u);
    EXPECT_EQ(p->FindSource("SLOT2 IN", 16), nullptr);
    EXPECT_EQ(p->FindSource("SLOT2 IN", 0)->GetOrder(), 72u);
    // Patching by name writes the source number (order + 1).
    EXPECT_EQ(p->SetPatch("SLOT1 IN", 2, "INPUT", 7, kMaskAll), 0);
    // SLOT1 IN 2 has order 58, which is stored as 59.
    EXPECT_EQ(patch->GetRawValue(7, 0), 59);
    EXPECT_EQ(p->SetPatch("NOPE", 0, "INPUT", 7, kMaskAll), kMemNotAvailable);
    EXPECT_FALSE(CPatcher::IsCachedPatchValue(10, 139, 0));
    EXPECT_TRUE(CPatcher::IsCachedPatchValue(60, 139, 0));
}
