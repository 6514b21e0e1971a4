#pragma once
// CMovieWidget_qarn3: an unbound label that plays one of several animated
// images found under a path prefix. The movies are loaded on demand; the
// first two can be toggled, and all can play at normal or half speed. A
// movie is read when it is first shown: one that is never shown holds none
// of its frames.

#include <QLabel>
#include <QList>
#include <QStringList>
#include <memory>

class QMovie;

class CMovieWidget_qarn3 : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString imageFileNameList READ imageFileNameList WRITE setImageFileNameList)
public:
    explicit CMovieWidget_qarn3(QWidget* parent = nullptr, const char* name = nullptr);
    ~CMovieWidget_qarn3() override;

    QString imageFileNameList() const { return m_files.join(QLatin1Char(';')); }
    QString pathPrefix() const { return m_prefix; }
    int currentMovieIndex() const { return m_current; }
    int movieCount() const { return int(m_movies.size()); }
    // The movie of that index; null before it was first shown.
    QMovie* movieAt(int index) const;
    QSize sizeHint() const override { return {530, 37}; }

public slots:
    void setImageFileNameList(const QString& text);
    void setPathPrefix(const QString& text);
    void toggleMovie(bool oldMovie);
    void playBackSpeed(bool fast);
    void setCurrentMovie(int index);
    void forceMoviePlayback();

private:
    void deleteMovies();
    int m_current = -1;
    QStringList m_files;
    QString m_prefix;
    QList<QMovie*> m_movies; // one a file; null until first shown
    int m_speed = 100;
};
