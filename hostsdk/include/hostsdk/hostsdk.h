// Everything of the host's plug-in interface.
#pragma once
#include "hostsdk/errors.h"
#include "hostsdk/fourcc.h"
#include "hostsdk/handles.h"
#include "hostsdk/messages.h"
#include "hostsdk/suites.h"
#include "hostsdk/types.h"
