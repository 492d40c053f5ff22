#pragma once

namespace bench {

/// The app benchmark's scene: 500 widgets in a 25 x 20 grid on one canvas, the yardstick other
/// frame benchmarks compare with.
void BuildFiveHundredWidgets();

} // namespace bench
