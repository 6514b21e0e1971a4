// A reset model over the built-in description, with short hands for the
// libraries and the state parameters they keep in kBackupLibrary.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "console/library/mem_lib_base.h"
#include "console/model/mem_element.h"
#include "console/model/mem_element_index.h"
#include "console/model/mem_utility.h"
#include "console/model/tests/model/model_fixture.h"

class LibraryTest : public ::testing::Test {
protected:
    TestModel t {true};

    CLibraryBase* Lib(uint32_t n) const { return t.model->Library<CLibraryBase>(n); }
    int32_t State(uint32_t library, uint32_t parameter) const
    {
        return t.E(ElemIdx::kBackupLibrary)->GetRawValue(library, parameter);
    }
    void SetState(uint32_t library, uint32_t parameter, int32_t value)
    {
        t.E(ElemIdx::kBackupLibrary)->SetValue(library, parameter, value, kMaskAll, kOriginInternal);
    }
    void Set(uint32_t element, uint32_t channel, uint32_t parameter, int32_t value)
    {
        const int rc = t.E(element)->SetValue(channel, parameter, value, kMaskAll, kOriginInternal);
        ASSERT_TRUE(rc == 0 || rc == kMemSameParam) << "element " << element << " parameter " << parameter;
    }
    int32_t Get(uint32_t element, uint32_t channel, uint32_t parameter) const
    {
        return t.E(element)->GetRawValue(channel, parameter);
    }
    // The stored block of an entry as bytes.
    std::vector<uint8_t> Block(uint32_t library, uint32_t entry) const
    {
        uint8_t* p = nullptr;
        if (Lib(library)->EntryDataPointer(entry, &p) != 0 || p == nullptr)
            return {};
        return std::vector<uint8_t>(p, p + Lib(library)->DataSize());
    }
    std::string Title(uint32_t library, uint32_t entry) const
    {
        char text[17] = {};
        Lib(library)->GetEntryTitle(entry, text);
        return text;
    }
    // Stores the current scene as entry n with a title of its own.
    void StoreScene(uint32_t n, const char* title16)
    {
        ASSERT_EQ(Lib(0)->StoreEntryWithTitle(0, 0, n, title16, kMaskAll, 0), 0) << "scene " << n;
    }
};
