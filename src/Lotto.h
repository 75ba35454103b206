#pragma once
#include "TForm.h"
#include "ui_Lotto.h"

// The main window, built from its form description Lotto.ui; every control
// is a public member under its name there.
class TForm1 : public TForm, public Ui::TForm1 {
    Q_OBJECT
public:
    explicit TForm1(QWidget* Owner = nullptr);

public slots: // published: the form description binds the events to them by name
    void FormClose(TObject* Sender, TCloseAction& Action);
    void StartTread_ButtonClick(TObject* Sender);
    void Tip_EditKeyPress(TObject* Sender, char& Key);
    void Tip_EditChange(TObject* Sender);
    void FormShow(TObject* Sender);
    void AutoTip_ButtonClick(TObject* Sender);
};

extern TForm1* Form1;
