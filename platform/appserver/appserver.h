#pragma once
// The application server library: server, marshalled calls, host window wrapper.
#include "platform/appserver/app_server.h"
#include "platform/appserver/foreign_window_wrapper.h"
#include "platform/appserver/marshall_event.h"
