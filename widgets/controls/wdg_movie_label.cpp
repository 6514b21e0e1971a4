/*
 * Plays one of several animated images in a label. The setters record a list, a prefix or an index
 * and then call forceMoviePlayback(), which shows a movie only once the prefix is set and the
 * index lies within the list, so they may be called in any order.
 */
#include "widgets/controls/wdg_movie_label.h"

#include <QMovie>

CMovieWidget_qarn3::CMovieWidget_qarn3(QWidget* parent, const char* name) : QLabel(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
}

CMovieWidget_qarn3::~CMovieWidget_qarn3() { deleteMovies(); }

QMovie* CMovieWidget_qarn3::movieAt(int index) const { return m_movies.value(index, nullptr); }

void CMovieWidget_qarn3::deleteMovies()
{
    // The label lets go of its movie before that is deleted; the movies have no parent, so they
    // are freed here.
    setMovie(nullptr);
    qDeleteAll(m_movies);
    m_movies.clear();
    m_speed = 100;
}

void CMovieWidget_qarn3::forceMoviePlayback()
{
    if (m_movies.isEmpty() && !m_prefix.isEmpty())
        m_movies.resize(m_files.size(), nullptr);
    if (m_current >= 0 && m_current < m_movies.size()) {
        QMovie*& movie = m_movies[m_current];
        if (!movie) {
            movie = new QMovie(QStringLiteral("%1/%2").arg(m_prefix, m_files[m_current]));
            movie->setCacheMode(QMovie::CacheNone);
            movie->setSpeed(m_speed);
        }
        setMovie(movie);
        adjustSize();
        // Stopping first makes a movie that is already running begin again at its first frame.
        movie->stop();
        movie->start();
    }
}

void CMovieWidget_qarn3::setImageFileNameList(const QString& text)
{
    // Empty parts are dropped on splitting, so "a;;b" reads back as "a;b" and setting "a;;b" again
    // reloads the movies.
    if (text == imageFileNameList())
        return;
    m_files = text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    deleteMovies();
    forceMoviePlayback();
}

void CMovieWidget_qarn3::setPathPrefix(const QString& text)
{
    if (text == m_prefix)
        return;
    m_prefix = text;
    deleteMovies();
    forceMoviePlayback();
}

void CMovieWidget_qarn3::setCurrentMovie(int index)
{
    if (index == m_current)
        return;
    m_current = index;
    forceMoviePlayback();
}

void CMovieWidget_qarn3::toggleMovie(bool oldMovie)
{
    const int index = oldMovie ? 1 : 0;
    if (index != m_current)
        m_current = index;
    // Unlike setCurrentMovie(), this restarts the movie even when the index stays the same.
    forceMoviePlayback();
}

void CMovieWidget_qarn3::playBackSpeed(bool fast)
{
    // The speed holds for the movies of the current list, those not shown
    // yet too; the movies of a later list start at normal speed.
    if (m_movies.isEmpty())
        return;
    m_speed = fast ? 100 : 50;
    for (QMovie* movie : std::as_const(m_movies))
        if (movie)
            movie->setSpeed(m_speed);
}
