#pragma once
// The utilities library.
#include "utilities/utl_circular_buffer.h"
#include "utilities/utl_com.h"
#include "utilities/utl_docu_save_load.h"
#include "utilities/utl_grid_layout.h"
#include "platform/sdk/guid.h"
#include "utilities/utl_helpers.h"
#include "utilities/utl_layers.h"
#include "utilities/utl_modal_observer.h"
#include "utilities/utl_num_edit.h"
#include "utilities/utl_user_dialogs.h"
