#pragma once
// The memory-API library: everything in one include.
#include "platform/memapi/imemapi.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "platform/memapi/mem_notifier.h"
#include "platform/memapi/mem_observer_proxy.h"
#include "platform/memapi/mem_proxy.h"
#include "platform/memapi/mem_response_handler.h"
#include "platform/memapi/mem_task.h"
#include "platform/memapi/memapi_types.h"
#include "platform/memapi/midi_proxy.h"
#include "platform/memapi/std_imemapi.h"
