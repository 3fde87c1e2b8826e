#pragma once

// The icon in front of a prompt's message: none, info (white) or warning (amber).
enum class PromptIcon {
    None,
    Info,
    Warning,
};
