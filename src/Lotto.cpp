#include "Lotto.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* Owner) : TForm(Owner)
{
    setupUi(this);
    Loaded();
}

void TForm1::FormClose(TObject* /*Sender*/, TCloseAction& /*Action*/)
{
}

void TForm1::StartTread_ButtonClick(TObject* /*Sender*/)
{
}

void TForm1::Tip_EditKeyPress(TObject* /*Sender*/, char& /*Key*/)
{
}

void TForm1::Tip_EditChange(TObject* /*Sender*/)
{
}

void TForm1::FormShow(TObject* /*Sender*/)
{
}

void TForm1::AutoTip_ButtonClick(TObject* /*Sender*/)
{
}
