#pragma once
// The editors of the shared window, as the record load fills them.
class BasicFields;
class FlagPanel;
class GridPanel;
class GunGroupPanel;
class PerformancePanel;

struct RecordEditors {
    GridPanel *grid = nullptr;
    BasicFields *basic = nullptr;
    FlagPanel *flags = nullptr;
    PerformancePanel *performance = nullptr;
    GunGroupPanel *gunGroups = nullptr;
};
