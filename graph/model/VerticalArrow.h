#pragma once

// The Up and Down keys, for the code that serves both with one step of opposite sense.
enum class VerticalArrow { Up, Down };
