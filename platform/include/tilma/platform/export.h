#pragma once

// Symbols of the platform library that other deliverables may call.
#define TILMA_PLATFORM_API __attribute__((visibility("default")))
