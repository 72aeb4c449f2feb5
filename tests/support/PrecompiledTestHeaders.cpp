// The file whose compile makes the test programs' precompiled header
// (GoogleTest and JUCE's GUI headers, see tests/CMakeLists.txt); its object
// is linked into nothing.
