// The export of the edition configuration library and its answers, for the
// libraries that load it by name and call the export.
#pragma once

#include "platform/base/base.h"

// Answers of GetConfigData.
inline constexpr LONG ERROR_CONFIG_SUCCESS = 0;
inline constexpr LONG ERROR_CONFIG_UNDEFINED_ITEM = -1;
inline constexpr LONG ERROR_CONFIG_OUT_OF_RANGE = -2;
inline constexpr LONG ERROR_CONFIG_INSUFFICIENT_BUFFER_SIZE = -3;

// Items the system asks.
inline constexpr DWORD CONFIG_MODEL_NAME = 10000;
inline constexpr DWORD CONFIG_SHORT_PREFIX = 10001;
inline constexpr DWORD CONFIG_REGISTRY_ROOT = 10002;
inline constexpr DWORD CONFIG_USAGE_FILE = 10006;
inline constexpr DWORD CONFIG_JOB_OPTIONS = 10201;
inline constexpr DWORD CONFIG_RESOLUTION_COUNT = 10401;
inline constexpr DWORD CONFIG_RESOLUTION_FIRST = 10402;
inline constexpr DWORD CONFIG_RESOLUTION_SECOND = 10403;
inline constexpr DWORD CONFIG_USAGE_FIELD_IDS = 10501;
inline constexpr DWORD CONFIG_USAGE_FIELD_NAMES = 10502;
inline constexpr DWORD CONFIG_USAGE_FIELD_GROUPS = 10503;
inline constexpr DWORD CONFIG_USAGE_GROUP_NAMES = 10504;

// The export, found by name: (reserved, item, index, buffer, size in and out).
using GetConfigDataFunction = LONG (*)(DWORD reserved, DWORD item, DWORD index, LPVOID buffer, LPDWORD size);
inline constexpr const char* kGetConfigDataName = "GetConfigData";
