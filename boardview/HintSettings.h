// THintSettings: a control's ShowHint and ParentShowHint, kept as the class library keeps them.
// The board's controls have no hint text of their own, so no hint ever shows; the settings are
// held so that a description that gives them reads, and reads back, as written.
#pragma once

class THintSettings {
 public:
  bool ShowHint() const { return FShowHint; }
  // Setting ShowHint takes the control off its parent's setting.
  void SetShowHint(bool Value) {
    FShowHint = Value;
    FParentShowHint = false;
  }
  bool ParentShowHint() const { return FParentShowHint; }
  // Back on the parent's setting, ShowHint follows the parent: our windows show no hints.
  void SetParentShowHint(bool Value) {
    FParentShowHint = Value;
    if (Value) FShowHint = false;
  }

 private:
  bool FShowHint = false;
  bool FParentShowHint = true;
};
