#pragma once

#include <QDialog>

// The program's version, the maker's notice and its contact block, with the program picture.
class DlgPelkoAbout final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DlgPelkoAbout)

public:
    explicit DlgPelkoAbout(QWidget *parent = nullptr);
    ~DlgPelkoAbout() override;
};
