/*
 * Checks the render scale and upscale filter picked from a GL renderer name and a thread count.
 * Hardware names keep full scale at 2 threads as at 16; llvmpipe and softpipe get a reduced one.
 */
#include <gtest/gtest.h>

#include "platform/sdl/ScaledView.h"

using namespace platform::sdl;

TEST(ScaledView, AutomaticScaleAndFilterFollowTheRasteriser) {
    struct Case {
        const char* renderer;
        int threads;
        float scale;
        UpscaleFilter filter;
    };
    // The llvmpipe rows differ in threads alone: 2 gives 0.5, 3 and 4 share 0.6, and 15 gives
    // 0.75.
    const Case cases[] = {
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", 2, 1.0f, UpscaleFilter::Sharp},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", 16, 1.0f, UpscaleFilter::Sharp},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 2, 0.5f, UpscaleFilter::Bilinear},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 3, 0.6f, UpscaleFilter::Bilinear},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 4, 0.6f, UpscaleFilter::Bilinear},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 15, 0.75f, UpscaleFilter::Bilinear},
        {"softpipe", 1, 0.5f, UpscaleFilter::Bilinear},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(automaticRenderScale(c.renderer, c.threads), c.scale) << c.renderer << " " << c.threads;
        EXPECT_EQ(automaticUpscaleFilter(c.renderer), c.filter) << c.renderer;
    }
}
